#pragma once
// The device in a browser: vibration through the page's vibrate call on touch screens (a mouse
// has nothing to shake, so the picture shakes instead), the screen kept awake through a wake lock
// where the browser has one, reachability from the browser's online flag, and links opened in a
// new tab that cannot reach back into the game's page.

#include "engine/device/DevicePlatform.h"

namespace clover {

class BrowserDevicePlatform : public DevicePlatform {
  public:
    bool Rumble(float seconds) override;
    void SetScreenSleep(bool allowed) override;
    NetworkReachability ReadReachability() override;
    bool OpenURL(const std::string& url, std::string& error) override;
};

}  // namespace clover
