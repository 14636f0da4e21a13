#pragma once
// The device the game runs on: one short vibration, screen sleep, the multi-touch switch, network
// reachability, opening a link, and quitting. Game code reaches it as world.GetService<Device>().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/device/DevicePlatform.h"
#include "engine/device/NetworkReachability.h"

namespace clover {

class World;

class Device : public Service {
  public:
    static constexpr float kVibrationSeconds = 0.15f;

    Device(World& world, std::unique_ptr<DevicePlatform> platform);

    // One short vibration; where nothing can vibrate, onVisibleShake shakes the picture instead.
    void Vibrate();
    void SetScreenSleep(bool allowed);
    // Off: only the first finger counts (the Input service is told).
    void SetMultiTouch(bool on);
    NetworkReachability internetReachability() const;
    bool IsReachable() const { return internetReachability() != NetworkReachability::NotReachable; }
    // Replaces what the machine reports (--network); nullopt returns to the machine's answer.
    void OverrideReachability(std::optional<NetworkReachability> r) { reachabilityOverride_ = r; }
    // Opens http(s) links and store links ("market://details?id=…"); anything else is refused with
    // an error line. Never runs a program of its own.
    bool OpenURL(const std::string& url);
    // Asks the run loop to end after this frame.
    void Quit();

    bool quitRequested() const { return quitRequested_; }
    bool screenSleep() const { return screenSleep_; }
    bool multiTouch() const { return multiTouch_; }
    int vibrations() const { return vibrations_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    DevicePlatform& platform() { return *platform_; }
    void SetPlatform(std::unique_ptr<DevicePlatform> platform) { platform_ = std::move(platform); }

    // Set by the app to the renderer's shake; used when the platform has nothing to vibrate with.
    std::function<void()> onVisibleShake;

    static bool IsOpenableUrl(const std::string& url);

  private:
    void ForwardMultiTouch();

    World& world_;
    std::unique_ptr<DevicePlatform> platform_;
    std::optional<NetworkReachability> reachabilityOverride_;
    bool quitRequested_ = false;
    bool screenSleep_ = true;
    bool multiTouch_ = true;
    int vibrations_ = 0;
    std::vector<std::string> openedUrls_;
};

}  // namespace clover
