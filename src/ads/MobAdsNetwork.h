#pragma once
// The game's advertising service: a banner at the top, full-screen interstitials taken in turn
// from a list of ad unit ids, and a rewarded ad that reports success or failure to its caller.
// One live instance for the whole run (a copy made by a later scene destroys itself at creation).
// It initialises the ad library only while the device is online, retrying every 5 real seconds,
// and tells the four mediation partners and every request that the player is a child: no consent,
// non-personalised ads, child-directed with the G content rating. Its store link goes through a
// parents' gate.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/LinkGate.h"
#include "engine/ads/AdRequest.h"
#include "engine/ads/Ads.h"
#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class AdNetwork;

enum class BannerStatus { Show = 0, Hide = 1 };
enum class AMPosition { Top = 0, Bottom = 1 };

template <>
struct EnumTraits<BannerStatus> {
    static constexpr EnumMember members[] = {{"Show", 0}, {"Hide", 1}};
};
template <>
struct EnumTraits<AMPosition> {
    static constexpr EnumMember members[] = {{"Top", 0}, {"Bottom", 1}};
};

class MobAdsNetwork : public Component {
  public:
    static constexpr const char* kConsentKey = "ConsentSet";
    static constexpr float kRetrySeconds = 5;  // real seconds between offline retries

    BannerStatus statusOfBanner = BannerStatus::Show;
    // The network's published test units until the scene data gives live ones.
    std::string BannerID = "ca-app-pub-3940256099942544/6300978111";
    std::string RewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
    std::string PackageName;
    std::vector<std::string> InterstitialIds;
    int interstitialCounter = -1;
    bool initialized = false;
    bool initializedCalled = false;  // a delayed retry of the initialisation is pending
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;
    // The gate every link out of the game goes through (RateUs).
    Ref<LinkGate> parentsGate;
    std::function<void()> successAction;
    std::function<void()> failAction;

    static void Describe(TypeBuilder<MobAdsNetwork>& b);
    // The live service of this world, or nullptr.
    static MobAdsNetwork* Instance(World& world);

    // The three ad objects, shared by the run like the service itself.
    std::shared_ptr<BannerAd> bannerView() const;
    std::shared_ptr<InterstitialAd> interstitial() const;
    std::shared_ptr<RewardedAd> rewardedAd() const;

    void Awake() override;
    void Start() override;

    void InitializeAds();
    void ShowInterstitial();
    void showBanner();
    void HideBanner();
    // Both actions are kept until the next call; Fail runs at once when no ad can be shown.
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RateUs();
    AdRequest CreateAdRequest() const;
    void loadBanner();
    // Loads position `id` of InterstitialIds without moving the counter (past the end: advances).
    void LoadInterstitial(int id);
    // Advances the counter (wrapping to 0) and loads that position.
    void LoadInterstitial();
    void CreateAndLoadRewardedAd();

  private:
    struct Slots;
    Slots& slots() const;
    AdNetwork* network() const;
    bool Online() const;
    void OnInitialized();
    Routine InitializeWithTimeDelay();
    Routine RunSuccessAtEndOfFrame();
    void SubscribeBanner(BannerAd& ad);
    void SubscribeInterstitial(InterstitialAd& ad);
    void SubscribeRewarded(RewardedAd& ad);
};

}  // namespace clover
