#pragma once
// Test ads for the desktop and for tests: loads answer after a latency in real seconds, filled or
// not by the fill rate, failing when told to or when offline; interstitials and rewarded ads show
// as a full-screen test card with a close button, banners as a strip along an edge. Nothing leaves
// the machine.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"

namespace clover {

struct SimulatedAdConfig {
    double latency = 0.5;  // real seconds from a load (or the initialisation) to its answer
    // Share of loads that get an ad, 0..1. Spread evenly (0.5 fills every second load), so runs
    // repeat exactly.
    float fillRate = 1;
    bool fail = false;         // every load fails with a network error
    bool offline = false;      // every load fails: the network cannot be reached
    double rewardSeconds = 2;  // a rewarded card earns its reward after showing this long
    // Closes a card by itself after this many real seconds (headless runs); negative: never.
    double autoCloseSeconds = -1;
};

class SimulatedAdNetwork : public AdNetwork {
  public:
    static constexpr const char* kNoFill = "No fill: the test network had no ad for this request";
    static constexpr const char* kNetworkError =
        "Network error: the test network failed the request";
    static constexpr const char* kOffline = "Network unreachable: the device is offline";

    explicit SimulatedAdNetwork(SimulatedAdConfig config = {});
    ~SimulatedAdNetwork() override;

    const char* name() const override { return "test"; }
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;
    void Tick(double realTime) override;

    const AdCard* card() const override { return card_ ? &*card_ : nullptr; }
    bool PressCard(Vec2 screenPoint) override;
    bool BackOnCard() override;
    std::vector<AdBannerView> visibleBanners() const override;
    // What the close button does.
    void CloseCard();

    // May be changed at any time; the next load follows it.
    SimulatedAdConfig config;

    static constexpr ScreenRect kCloseButton{1760, 40, 120, 120};
    static constexpr float kBannerHeight = 90;

  private:
    class Banner;
    class Interstitial;
    class Rewarded;

    // The answer to a load decided now: empty when filled, else the failure message.
    std::string Outcome();
    template <class Ad>
    void Load(std::shared_ptr<Ad> ad, AdFormat format, const std::string& unitId,
              const AdRequest& request);
    // `handler` of `ad` on the next tick, if the ad is still there.
    template <class Ad, class Base>
    void RaiseLater(std::shared_ptr<Ad> ad, std::function<void()> Base::*handler);
    static bool Ended(const Banner& b);
    static bool Ended(const Interstitial& i);
    static bool Ended(const Rewarded& r);
    void ShowCard(AdFormat format, const std::string& unitId);

    std::optional<AdCard> card_;
    std::weak_ptr<Interstitial> cardInterstitial_;
    std::weak_ptr<Rewarded> cardRewarded_;
    std::vector<std::weak_ptr<Banner>> banners_;
    float fillCredit_ = 0;
    // Ads may outlive the network (the game holds them); they check this before calling back.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace clover
