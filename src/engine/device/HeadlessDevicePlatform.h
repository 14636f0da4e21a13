#pragma once
// The device of tests and headless runs: nothing vibrates, nothing opens, the network is what the
// test says (a local network unless told otherwise). Counts what was asked for.

#include <string>
#include <vector>

#include "engine/device/DevicePlatform.h"

namespace clover {

class HeadlessDevicePlatform : public DevicePlatform {
  public:
    explicit HeadlessDevicePlatform(
        NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork)
        : reachability(reachability) {}

    bool Rumble(float /*seconds*/) override {
        ++rumbles;
        return canRumble;
    }
    void SetScreenSleep(bool allowed) override { screenSleepAllowed = allowed; }
    NetworkReachability ReadReachability() override { return reachability; }
    bool OpenURL(const std::string& url, std::string& /*error*/) override {
        opened.push_back(url);
        return true;
    }

    NetworkReachability reachability;
    bool canRumble = false;
    int rumbles = 0;
    bool screenSleepAllowed = true;
    std::vector<std::string> opened;
};

}  // namespace clover
