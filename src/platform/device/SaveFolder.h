#pragma once
// The places' saves on a desktop: FOLDER/places/<place>.json, one file per place, written through
// AtomicFile (durable), so a crash at any moment leaves the old save or the new one. A damaged save
// is renamed aside to <place>.json.damaged-<time> and never written over.

#include <filesystem>
#include <string>

#include "engine/save/SaveStorage.h"

namespace clover {

class SaveFolder : public SaveStorage {
  public:
    static constexpr const char* kSubfolder = "places";

    explicit SaveFolder(std::filesystem::path dataFolder);

    [[nodiscard]] ReadResult Load(const std::string& place, std::string& text,
                                  std::string& error) override;
    [[nodiscard]] bool Save(const std::string& place, const std::string& text,
                            std::string& error) override;
    [[nodiscard]] bool SetAside(const std::string& place, std::string& error) override;
    [[nodiscard]] bool ClearAll(std::string& error) override;
    std::string Describe(const std::string& place) const override;

    std::filesystem::path FileOf(const std::string& place) const;
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

}  // namespace clover
