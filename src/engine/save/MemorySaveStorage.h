/*
 * Keeps each saved text in a map under its place name, behind the SaveStorage interface. One mutex
 * guards both maps, the counter and the failure switch, and every method that touches them takes
 * it first. Setting a place aside moves its text from the live map to the second one, so a later
 * Load of that place answers Missing until something is saved or put there again.
 */
#pragma once
// Saves kept in memory: tests, and runs that must leave nothing behind.

#include <map>
#include <mutex>
#include <string>

#include "engine/save/SaveStorage.h"

namespace clover {

class MemorySaveStorage : public SaveStorage {
  public:
    [[nodiscard]] ReadResult Load(const std::string& place, std::string& text,
                                  std::string&) override {
        std::lock_guard lock(mutex_);
        auto it = texts_.find(place);
        // `text` is left as the caller had it when the place is unknown.
        if (it == texts_.end()) return ReadResult::Missing;
        text = it->second;
        return ReadResult::Ok;
    }
    [[nodiscard]] bool Save(const std::string& place, const std::string& text,
                            std::string& error) override {
        std::lock_guard lock(mutex_);
        // A refused save leaves the earlier text and the count of saves as they were.
        if (failSaves_) {
            error = "the storage is full";
            return false;
        }
        texts_[place] = text;
        ++saves_;
        return true;
    }
    [[nodiscard]] bool SetAside(const std::string& place, std::string&) override {
        std::lock_guard lock(mutex_);
        auto it = texts_.find(place);
        if (it != texts_.end()) {
            // A place set aside twice keeps the later text. With nothing to set aside the call
            // still succeeds.
            asideTexts_[place] = it->second;
            texts_.erase(it);
        }
        return true;
    }
    [[nodiscard]] bool ClearAll(std::string&) override {
        std::lock_guard lock(mutex_);
        // Texts set aside, and the count of saves, outlive this.
        texts_.clear();
        return true;
    }
    std::string Describe(const std::string& place) const override { return "memory:" + place; }

    // For tests.
    std::map<std::string, std::string> texts() const {
        std::lock_guard lock(mutex_);
        // The copy is made under the lock, so the caller can read it while others save.
        return texts_;
    }
    void Put(const std::string& place, const std::string& text) {
        std::lock_guard lock(mutex_);
        // Goes past the failure switch and is not counted as a save.
        texts_[place] = text;
    }
    // Every Save fails while this is on (a full disk).
    void FailSaves(bool fail) {
        std::lock_guard lock(mutex_);
        failSaves_ = fail;
    }
    int saves() const {
        std::lock_guard lock(mutex_);
        return saves_;
    }
    std::map<std::string, std::string> aside() const {
        std::lock_guard lock(mutex_);
        return asideTexts_;
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> texts_, asideTexts_;
    int saves_ = 0;
    bool failSaves_ = false;
};

}  // namespace clover
