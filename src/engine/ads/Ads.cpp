/*
 * Names the ad formats and empties the handler slots of the three ad classes; an emptied
 * std::function tests false, which is how the networks skip an event nobody listens to.
 */
#include "engine/ads/Ads.h"

namespace clover {

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enumerators, since each of those returns above.
    return "banner";
}

void BannerAd::ClearHandlers() {
    onAdLoaded = nullptr;
    onAdFailedToLoad = nullptr;
    onAdOpening = nullptr;
    onAdClosed = nullptr;
    onAdLeavingApplication = nullptr;
}

void InterstitialAd::ClearHandlers() {
    onAdLoaded = nullptr;
    onAdFailedToLoad = nullptr;
    onAdOpening = nullptr;
    onAdClosed = nullptr;
    onAdLeavingApplication = nullptr;
}

void RewardedAd::ClearHandlers() {
    onAdLoaded = nullptr;
    onAdFailedToLoad = nullptr;
    onAdOpening = nullptr;
    onAdFailedToShow = nullptr;
    onUserEarnedReward = nullptr;
    onAdClosed = nullptr;
}

}  // namespace clover
