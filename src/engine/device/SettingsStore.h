#pragma once
// Integers by key that last between runs (the advertising consent "ConsentSet", …). Values live in
// memory; they go to the storage on Save, when the scene changes and when the game ends. Without
// a storage (tests, a folder that cannot be written) the game goes on with the values in memory.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Service.h"
#include "engine/device/SettingsStorage.h"

namespace clover {

class Log;

class SettingsStore : public Service {
  public:
    // Loads from `storage` at once; a fault there is one error line and an empty store.
    explicit SettingsStore(Log& log, std::unique_ptr<SettingsStorage> storage = nullptr);
    ~SettingsStore() override;
    // Saves what is unsaved to the old storage, then replaces the values with what `storage` holds.
    void SetStorage(std::unique_ptr<SettingsStorage> storage);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Writes the values to the storage now. False (with one error line per failing run of saves)
    // when it cannot; the values stay in memory either way.
    bool Save();

    const SettingsValues& values() const { return values_; }
    bool dirty() const { return dirty_; }

    void OnSceneUnloading() override;

  private:
    Log& log_;
    std::unique_ptr<SettingsStorage> storage_;
    SettingsValues values_;
    bool dirty_ = false;
    bool lastSaveFailed_ = false;
};

}  // namespace clover
