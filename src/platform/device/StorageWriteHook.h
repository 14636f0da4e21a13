#pragma once
// The settings file and the places' saves with a call after every change they make on the disk
// (a write, a damaged file set aside, every place cleared), success or not. In the browser the
// files live in memory and the call copies them to the browser's lasting storage.
//
//   auto saves = std::make_unique<HookedSaveStorage>(std::make_unique<SaveFolder>(dir), sync);

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/device/SettingsStorage.h"
#include "engine/save/SaveStorage.h"

namespace clover {

class HookedSettingsStorage : public SettingsStorage {
  public:
    HookedSettingsStorage(std::unique_ptr<SettingsStorage> inner, std::function<void()> changed)
        : inner_(std::move(inner)), changed_(std::move(changed)) {}

    // Loading sets a damaged file aside, which is a change too.
    [[nodiscard]] bool Load(SettingsValues& out, std::string& error) override {
        bool ok = inner_->Load(out, error);
        changed_();
        return ok;
    }
    [[nodiscard]] bool Save(const SettingsValues& values, std::string& error) override {
        bool ok = inner_->Save(values, error);
        changed_();
        return ok;
    }
    std::string Describe() const override { return inner_->Describe(); }

  private:
    std::unique_ptr<SettingsStorage> inner_;
    std::function<void()> changed_;
};

class HookedSaveStorage : public SaveStorage {
  public:
    HookedSaveStorage(std::unique_ptr<SaveStorage> inner, std::function<void()> changed)
        : inner_(std::move(inner)), changed_(std::move(changed)) {}

    [[nodiscard]] ReadResult Load(const std::string& place, std::string& text,
                                  std::string& error) override {
        return inner_->Load(place, text, error);
    }
    [[nodiscard]] bool Save(const std::string& place, const std::string& text,
                            std::string& error) override {
        bool ok = inner_->Save(place, text, error);
        changed_();
        return ok;
    }
    [[nodiscard]] bool SetAside(const std::string& place, std::string& error) override {
        bool ok = inner_->SetAside(place, error);
        changed_();
        return ok;
    }
    [[nodiscard]] bool ClearAll(std::string& error) override {
        bool ok = inner_->ClearAll(error);
        changed_();
        return ok;
    }
    std::string Describe(const std::string& place) const override {
        return inner_->Describe(place);
    }

  private:
    std::unique_ptr<SaveStorage> inner_;
    std::function<void()> changed_;
};

}  // namespace clover
