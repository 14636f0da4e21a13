#pragma once
// The device on a Linux desktop: vibration through SDL haptics when a rumble device is plugged in,
// screen sleep through SDL's screen saver switch, network reachability from the machine's
// interfaces, links through SDL_OpenURL (which hands them to the desktop's opener; no shell).
// Headless runs use the same reachability but never open a link or touch the screen.

#include <string>

#include "engine/device/DevicePlatform.h"

struct _SDL_Haptic;

namespace clover {

class DesktopDevicePlatform : public DevicePlatform {
  public:
    explicit DesktopDevicePlatform(bool headless);
    ~DesktopDevicePlatform() override;
    DesktopDevicePlatform(const DesktopDevicePlatform&) = delete;
    DesktopDevicePlatform& operator=(const DesktopDevicePlatform&) = delete;

    bool Rumble(float seconds) override;
    void SetScreenSleep(bool allowed) override;
    NetworkReachability ReadReachability() override;
    bool OpenURL(const std::string& url, std::string& error) override;

    // A local network when any interface other than loopback is up with an address.
    static NetworkReachability ReachabilityFromInterfaces();

  private:
    bool headless_;
    bool hapticTried_ = false;
    bool hapticInit_ = false;
    _SDL_Haptic* haptic_ = nullptr;
};

}  // namespace clover
