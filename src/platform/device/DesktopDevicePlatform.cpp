/*
 * Carries out device requests through SDL and the system's list of network interfaces. Rumble
 * opens the haptic device on first use and keeps it until the destructor, while the other calls
 * keep no state between them.
 */
#include "platform/device/DesktopDevicePlatform.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace clover {

DesktopDevicePlatform::DesktopDevicePlatform(bool headless) : headless_(headless) {}

DesktopDevicePlatform::~DesktopDevicePlatform() {
    // The device has to be closed before its subsystem shuts down, and the subsystem is released
    // only if it was started here.
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticInit_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool DesktopDevicePlatform::Rumble(float seconds) {
    if (headless_) return false;
    if (!hapticTried_) {
        // Opened on the first vibration: most desktops have no rumble device, and asking costs
        // time.
        hapticTried_ = true;
        hapticInit_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
        if (hapticInit_ && SDL_NumHaptics() > 0) {
            haptic_ = SDL_HapticOpen(0);
            // A device that cannot rumble is closed again, so a non-null `haptic_` means it is
            // ready to play. A failed try is not repeated.
            if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
                SDL_HapticClose(haptic_);
                haptic_ = nullptr;
            }
        }
    }
    if (!haptic_) return false;
    // SDL takes milliseconds: 0.5 s becomes 500, at a strength of 0.6.
    return SDL_HapticRumblePlay(haptic_, 0.6f, static_cast<Uint32>(seconds * 1000)) == 0;
}

void DesktopDevicePlatform::SetScreenSleep(bool allowed) {
    if (headless_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

NetworkReachability DesktopDevicePlatform::ReachabilityFromInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    // The list has one entry per address, so an interface may appear several times. Stopping at
    // the first match keeps a later link-local entry from setting `found` back to false.
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        if (i->ifa_addr->sa_family == AF_INET) {
            found = true;
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            // A link-local address alone comes without any network behind it.
            const auto* a6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            found = !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr);
        }
    }
    freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork
                 : NetworkReachability::NotReachable;
}

NetworkReachability DesktopDevicePlatform::ReadReachability() {
    return ReachabilityFromInterfaces();
}

bool DesktopDevicePlatform::OpenURL(const std::string& url, std::string& error) {
    if (headless_) return true;  // the Device's trace line is all a headless run does
    if (SDL_OpenURL(url.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace clover
