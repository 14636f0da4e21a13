#pragma once
// The settings store's file on a desktop: FOLDER/settings.json, a JSON object of whole numbers by
// key ({"ConsentSet": 1}). Written atomically through AtomicFile: a new temporary file in the same
// folder (never opened through a link), flushed to the disk, then renamed over the old one, so a
// crash leaves the old file or the new one, never half of one. A damaged file (cut short, not JSON,
// values of the wrong type) is renamed aside to settings.json.damaged-<time> and reported; it is
// never written over.

#include <filesystem>
#include <string>

#include "engine/device/SettingsStorage.h"

namespace clover {

class SettingsFile : public SettingsStorage {
  public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kTempSuffix = ".tmp";

    explicit SettingsFile(std::filesystem::path folder);

    [[nodiscard]] bool Load(SettingsValues& out, std::string& error) override;
    [[nodiscard]] bool Save(const SettingsValues& values, std::string& error) override;
    std::string Describe() const override { return file_.string(); }

    const std::filesystem::path& file() const { return file_; }
    // Parses the file's text; false with the reason.
    static bool Parse(const std::string& text, SettingsValues& out, std::string& reason);

  private:
    // Renames a damaged file aside; false (and the file is left alone) when that fails.
    bool MoveAside(const std::string& reason, std::string& error);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    // The file on disk could not be read or moved aside: writing would destroy it.
    bool keepOff_ = false;
};

}  // namespace clover
