/*
 * Carries the game's device requests to the platform object and adds the bookkeeping around them:
 * counters, trace lines, the link check and the values the getters report. Most calls go straight
 * to the platform. Multi-touch goes to the Input service instead, and quitting only sets a flag.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace clover {

Device::Device(World& world, std::unique_ptr<DevicePlatform> platform)
    : world_(world), platform_(std::move(platform)) {}

void Device::Vibrate() {
    ++vibrations_;
    world_.log().Trace("device: vibrate");
    if (platform_->Rumble(kVibrationSeconds)) return;
    // An empty std::function throws when called, so the fallback runs only if one was set.
    if (onVisibleShake) onVisibleShake();
}

void Device::SetScreenSleep(bool allowed) {
    screenSleep_ = allowed;
    platform_->SetScreenSleep(allowed);
}

void Device::SetMultiTouch(bool on) {
    multiTouch_ = on;
    ForwardMultiTouch();
}

NetworkReachability Device::internetReachability() const {
    return reachabilityOverride_ ? *reachabilityOverride_ : platform_->ReadReachability();
}

bool Device::IsOpenableUrl(const std::string& url) {
    static constexpr std::array<std::string_view, 4> kSchemes = {"http://", "https://", "market://",
                                                                 "itms-apps://"};
    if (url.size() > 2048) return false;
    // Control characters, spaces and quotes have no place in a link the game makes.
    if (std::any_of(url.begin(), url.end(), [](char ch) {
            // Plain char may be signed: byte 0xC3 would be negative and count as a control
            // character, while as 195 it passes.
            auto c = static_cast<unsigned char>(ch);
            return c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`';
        }))
        return false;
    for (std::string_view s : kSchemes)
        if (url.size() > s.size() && std::string_view(url).substr(0, s.size()) == s) return true;
    return false;
}

bool Device::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        world_.log().Error("device: refused to open \"{}\": only http, https and store links open",
                           url);
        return false;
    }
    world_.log().Trace("device: open {}", url);
    // Recorded before the attempt, so links the platform fails to open are listed too, but refused
    // ones are not.
    openedUrls_.push_back(url);
    std::string error;
    if (!platform_->OpenURL(url, error)) {
        world_.log().Error("device: could not open {}: {}", url, error);
        return false;
    }
    return true;
}

void Device::ForwardMultiTouch() {
    if (Input* input = world_.GetService<Input>()) input->SetMultiTouch(multiTouch_);
}

void Device::Quit() {
    world_.log().Trace("device: quit");
    quitRequested_ = true;
}

}  // namespace clover
