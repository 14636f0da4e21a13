/*
 * Serves settings from a map in memory and writes the whole map on each save. The dirty_ flag ties
 * the methods together: a real change sets it, a successful save clears it, and scene unloading
 * and destruction save only while it is set. A failed save leaves it set, so the next occasion
 * tries again.
 */
#include "engine/device/SettingsStore.h"

#include "engine/core/Log.h"

namespace clover {

SettingsStore::SettingsStore(Log& log, std::unique_ptr<SettingsStorage> storage) : log_(log) {
    SetStorage(std::move(storage));
}

void SettingsStore::SetStorage(std::unique_ptr<SettingsStorage> storage) {
    // Must come before storage_ and values_ are replaced, since Save writes the current map to the
    // current storage.
    if (dirty_) Save();
    storage_ = std::move(storage);
    values_.clear();
    dirty_ = false;
    lastSaveFailed_ = false;
    if (!storage_) return;
    std::string error;
    // Loading into a separate map keeps a partly filled result out of values_ when Load fails.
    SettingsValues loaded;
    if (storage_->Load(loaded, error)) {
        values_ = std::move(loaded);
    } else {
        log_.Error("settings: {}", error);
    }
}

SettingsStore::~SettingsStore() {
    // Save may log, so the Log must outlive this store.
    if (dirty_) Save();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // A new key counts as a change even with value 0, because HasKey now answers differently.
        values_.emplace(std::string(key), value);
    } else if (it->second == value) {
        return;
    } else {
        it->second = value;
    }
    dirty_ = true;
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

bool SettingsStore::Save() {
    if (!storage_) {
        dirty_ = false;
        return true;
    }
    std::string error;
    if (!storage_->Save(values_, error)) {
        // One line per run of failures: a read-only folder would otherwise repeat it at every
        // scene.
        if (!lastSaveFailed_)
            log_.Error("settings: {}; the game goes on with the settings in memory", error);
        lastSaveFailed_ = true;
        return false;
    }
    lastSaveFailed_ = false;
    dirty_ = false;
    return true;
}

void SettingsStore::OnSceneUnloading() {
    if (dirty_) Save();
}

}  // namespace clover
