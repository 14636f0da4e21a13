#pragma once
// The desktop's default: no ads at all. Initialisation completes, every load fails with a message
// saying why, nothing is ever shown. Requests are still recorded.

#include "engine/ads/AdNetwork.h"

namespace clover {

class NoAdNetwork : public AdNetwork {
  public:
    static constexpr const char* kMessage =
        "No ad network in this build: ads are off (run with --ads test for test ads)";

    const char* name() const override { return "none"; }
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) override;

  private:
    class Banner;
    class Interstitial;
    class Rewarded;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace clover
