#pragma once
// Where the settings store keeps its values between runs: a small file on a desktop, the
// platform's preferences on a phone, nothing at all in tests.

#include <map>
#include <string>

namespace clover {

using SettingsValues = std::map<std::string, int, std::less<>>;

class SettingsStorage {
  public:
    virtual ~SettingsStorage() = default;
    // Fills `out` with what was saved (nothing saved yet is not a fault). False with a message
    // when the saved data could not be used; the store then starts empty.
    [[nodiscard]] virtual bool Load(SettingsValues& out, std::string& error) = 0;
    // Replaces what was saved with `values`, all or nothing. False with a message; what was saved
    // before is then still intact.
    [[nodiscard]] virtual bool Save(const SettingsValues& values, std::string& error) = 0;
    // Where the values live, for messages ("/home/…/settings.json").
    virtual std::string Describe() const = 0;
};

}  // namespace clover
