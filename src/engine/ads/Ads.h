#pragma once
// The ad objects the advertising service holds: a banner, an interstitial and a rewarded ad. The
// network makes them (AdNetwork::Create…) and raises their events on the main thread, during a
// frame. A handler is subscribed by assigning it and unsubscribed by clearing it; an ad whose last
// owner lets go gets no more events.

#include <functional>
#include <string>

#include "engine/ads/AdRequest.h"

namespace clover {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdPosition { Top, Bottom };
// A banner as wide as the screen, as tall as the network finds fitting.
enum class AdSize { SmartBanner, Standard };

const char* AdFormatName(AdFormat f);

struct Reward {
    std::string type = "reward";
    double amount = 1;
};

class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(AdPosition position) = 0;
    // The banner leaves the screen for good; it gets no more events.
    virtual void Destroy() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
    void ClearHandlers();
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Full screen over the game until the user closes it. Nothing when it is not loaded.
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
    void ClearHandlers();
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const std::string& message)> onAdFailedToShow;
    std::function<void(const Reward& reward)> onUserEarnedReward;
    std::function<void()> onAdClosed;
    void ClearHandlers();
};

}  // namespace clover
