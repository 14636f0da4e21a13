#pragma once
// Where the places' saves live between runs: one text per place (files in the user's data folder
// on a desktop, nothing at all in tests). Save may be called from the saver's writer thread; every
// other call comes from the frame thread, never while a Save is running.

#include <string>

namespace clover {

class SaveStorage {
  public:
    enum class ReadResult { Missing, Ok, Failed };
    virtual ~SaveStorage() = default;
    // Missing: nothing saved yet (not a fault). Failed: the save exists but cannot be read.
    [[nodiscard]] virtual ReadResult Load(const std::string& place, std::string& text,
                                          std::string& error) = 0;
    // Replaces the place's save with `text`, all or nothing; false with a message, the old save
    // intact.
    [[nodiscard]] virtual bool Save(const std::string& place, const std::string& text,
                                    std::string& error) = 0;
    // Moves a damaged save out of the way, kept for a person to look at; false when it cannot.
    [[nodiscard]] virtual bool SetAside(const std::string& place, std::string& error) = 0;
    // Every place's save gone ("start afresh").
    [[nodiscard]] virtual bool ClearAll(std::string& error) = 0;
    // Where the place's save lives, for messages.
    virtual std::string Describe(const std::string& place) const = 0;
};

}  // namespace clover
