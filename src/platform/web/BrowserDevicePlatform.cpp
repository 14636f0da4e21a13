#include "platform/web/BrowserDevicePlatform.h"

#include <emscripten.h>

namespace clover {

namespace {

EM_JS(int, PageVibrate, (int ms), {
    if (!navigator.vibrate || !(navigator.maxTouchPoints > 0)) return 0;
    return navigator.vibrate(ms) ? 1 : 0;
});

// The lock is let go by the browser whenever the page is hidden, so it is asked for again when
// the page is shown while the game still wants the screen awake.
EM_JS(void, PageKeepAwake, (int awake), {
    var state = Module['cloverWake'] || (Module['cloverWake'] = {want : false, lock : null});
    state.want = !!awake;
    function ask() {
        if (!state.want || state.lock || !navigator.wakeLock || document.hidden) return;
        navigator.wakeLock.request('screen')
            .then(function(lock) {
                state.lock = lock;
                lock.addEventListener(
                    'release', function() { state.lock = null; });
            })
            .catch(function(){});
    }
    if (!state.listening) {
        state.listening = true;
        document.addEventListener('visibilitychange', ask);
    }
    if (state.want)
        ask();
    else if (state.lock)
        state.lock.release();
});

EM_JS(int, PageOnline, (), { return navigator.onLine ? 1 : 0; });

EM_JS(int, PageOpen, (const char* url), {
    // With noopener the browser hands back no tab either way, so only a refusal that throws
    // can be told.
    try {
        window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

bool BrowserDevicePlatform::Rumble(float seconds) {
    return PageVibrate(static_cast<int>(seconds * 1000.0f)) != 0;
}

void BrowserDevicePlatform::SetScreenSleep(bool allowed) {
    PageKeepAwake(allowed ? 0 : 1);
}

NetworkReachability BrowserDevicePlatform::ReadReachability() {
    return PageOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork
                        : NetworkReachability::NotReachable;
}

bool BrowserDevicePlatform::OpenURL(const std::string& url, std::string& error) {
    if (PageOpen(url.c_str())) return true;
    error = "the browser did not open it";
    return false;
}

}  // namespace clover
