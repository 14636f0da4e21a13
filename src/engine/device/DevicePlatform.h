#pragma once
// What a device does differently on a desktop, a phone or in a test. The Device service holds the
// rules that are the same everywhere (link checks, the quit flag, the network override) and asks
// its platform only for the raw operation.

#include <string>

#include "engine/device/NetworkReachability.h"

namespace clover {

class DevicePlatform {
  public:
    virtual ~DevicePlatform() = default;
    // One short vibration. False when there is nothing to vibrate with (the Device then shakes
    // the picture instead).
    virtual bool Rumble(float seconds) = 0;
    // allowed = false keeps the screen from dimming or locking while the game runs.
    virtual void SetScreenSleep(bool allowed) = 0;
    virtual NetworkReachability ReadReachability() = 0;
    // The link has already been checked (http, https or a store scheme). False with a message.
    virtual bool OpenURL(const std::string& url, std::string& error) = 0;
};

}  // namespace clover
