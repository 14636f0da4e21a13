/*
 * Runs a banner, an interstitial and a rewarded ad through the AdNetwork that the world's AdClient
 * hands out. InitializeAds comes first: when the network calls back, OnInitialized sets
 * initialized and loads the ad kinds in use. Each load takes the same path: create the object, put
 * it in the shared Slots, attach handlers, then LoadAd with a request from CreateAdRequest. The
 * handlers carry the flow on: a loaded banner follows statusOfBanner, and a closed interstitial or
 * rewarded ad loads its successor.
 */
#include "ads/MobAdsNetwork.h"

#include "engine/ads/AdClient.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace clover {

// What the service keeps for the whole run: itself and its three ad objects (replaced, never
// pooled).
struct MobAdsNetwork::Slots {
    // Claimed in Awake, and empty before that, so Instance can return nullptr.
    Ref<MobAdsNetwork> instance;
    std::shared_ptr<BannerAd> bannerView;
    // Shared ownership lets a handler hold the ad it belongs to while the slot is given a new one.
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
};

void MobAdsNetwork::Describe(TypeBuilder<MobAdsNetwork>& b) {
    b.Field("statusOfBanner", &MobAdsNetwork::statusOfBanner)
        .Field("BannerID", &MobAdsNetwork::BannerID)
        .Field("RewardedVideoId", &MobAdsNetwork::RewardedVideoId)
        .Field("PackageName", &MobAdsNetwork::PackageName)
        .Field("InterstitialIds", &MobAdsNetwork::InterstitialIds)
        .Field("interstitialCounter", &MobAdsNetwork::interstitialCounter)
        .Field("initialized", &MobAdsNetwork::initialized)
        .Field("initializedCalled", &MobAdsNetwork::initializedCalled)
        .Field("bannerUsed", &MobAdsNetwork::bannerUsed)
        .Field("intersitialUsed", &MobAdsNetwork::intersitialUsed)
        .Field("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed)
        .Field("parentsGate", &MobAdsNetwork::parentsGate)
        .Op("InitializeAds", &MobAdsNetwork::InitializeAds)
        .Op("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
        .Op("showBanner", &MobAdsNetwork::showBanner)
        .Op("HideBanner", &MobAdsNetwork::HideBanner)
        .Op("RateUs", &MobAdsNetwork::RateUs);
}

// Slots belongs to the World, not to this component, so const methods can still hand out a mutable
// reference.
MobAdsNetwork::Slots& MobAdsNetwork::slots() const {
    return world().Shared<Slots>();
}

MobAdsNetwork* MobAdsNetwork::Instance(World& world) {
    return world.Shared<Slots>().instance.Get();
}

std::shared_ptr<BannerAd> MobAdsNetwork::bannerView() const {
    return slots().bannerView;
}
std::shared_ptr<InterstitialAd> MobAdsNetwork::interstitial() const {
    return slots().interstitial;
}
std::shared_ptr<RewardedAd> MobAdsNetwork::rewardedAd() const {
    return slots().rewardedAd;
}

// Borrowed from the AdClient and fetched again for each use; callers must check for nullptr.
AdNetwork* MobAdsNetwork::network() const {
    AdClient* client = world().GetService<AdClient>();
    return client ? &client->network() : nullptr;
}

// A world without a Device service counts as offline, so InitializeAds goes to its delayed retry.
bool MobAdsNetwork::Online() const {
    Device* device = world().GetService<Device>();
    return device && device->IsReachable();
}

void MobAdsNetwork::Awake() {
    Ref<MobAdsNetwork>& live = slots().instance;
    if (live && live.Get() != this) {
        // The first service keeps its ads and state; this copy never takes part.
        gameObject().SetActive(false);
        world().Destroy(gameObject());
        // Going on would overwrite the slot and leave the first service unreachable through
        // Instance.
        return;
    }
    live = Ref<MobAdsNetwork>(this);
    world().DontDestroyOnLoad(gameObject());
}

// Only checks and logs the package name; the ads start when InitializeAds is called.
void MobAdsNetwork::Start() {
    MobAdsNetwork* live = Instance(world());
    if (live && live->initialized) return;
    if (PackageName.empty())
        world().log().Error("Enter a valid package name in inspector view!");
    else
        world().log().Trace("Package Name IS :{}", PackageName);
}

// Returns before the ads are ready: initialized turns true later, in the network's callback.
void MobAdsNetwork::InitializeAds() {
    if (initialized) return;
    if (!Online()) {
        // The routine calls back here after its wait. With the device offline for 12 s, the tries
        // fall at about 0, 5, 10 and 15 s, and the last one gets through.
        StartRoutine(InitializeWithTimeDelay());
        return;
    }
    AdNetwork* net = network();
    if (!net) {
        world().log().Error("MobAdsNetwork: no ad client in this world; ads stay off");
        // Unlike being offline, a missing client starts no retry.
        return;
    }
    // The player is a small child, who cannot consent to personalised advertising: whatever
    // "ConsentSet" holds (the menu writes 1 on every start, and stored files keep it), the
    // partners are told there is no consent and that the user is a child.
    net->SetDataUseConsent(false);
    net->SetHasUserConsent(false);
    net->SetGdprConsentMetadata(false);
    net->SetGdprRequired(false);
    net->SetGdprConsentString("0");
    // Partners are numbered from 1. All these settings precede Initialize, so they are in place
    // before OnInitialized requests the first ad.
    for (int partner = 1; partner <= 4; ++partner) net->SetChildDirected(partner);
    Ref<MobAdsNetwork> self(this);
    // The callback may come after this component is gone, so it holds a Ref and checks it instead
    // of capturing this.
    net->Initialize([self] {
        if (MobAdsNetwork* s = self.Get()) s->OnInitialized();
    });
    net->SetPauseOnBackground(true);
}

void MobAdsNetwork::OnInitialized() {
    // Set before the loads, because showBanner and HideBanner leave the view untouched while it is
    // false, and the banner's loaded handler relies on them.
    initialized = true;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) loadBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    // LoadInterstitial(0) does not move the counter, so it is set to match here. With three ids
    // the later loads then go 1, 2, 0; left at -1, the first advance would load position 0 again.
    interstitialCounter = 0;
}

Routine MobAdsNetwork::InitializeWithTimeDelay() {
    // One waiting routine at a time: a second offline call takes the other branch and ends without
    // a retry of its own.
    if (!initializedCalled) {
        initializedCalled = true;
        co_await WaitRealSeconds{kRetrySeconds};
        // Cleared before the call, because a device still offline makes InitializeAds start this
        // routine again; with the flag still set, that run would end at once and the retries would
        // stop.
        initializedCalled = false;
        InitializeAds();
    } else {
        co_await WaitRealSeconds{0};
    }
}

AdRequest MobAdsNetwork::CreateAdRequest() const {
    AdRequest request;
    request.AddKeyword("game");
    // The game is for small children: every request is non-personalised and says so, whatever
    // "ConsentSet" holds.
    request.AddExtra("npa", "1");
    request.tagForChildDirectedTreatment = true;
    request.maxAdContentRating = "G";
    return request;
}

// ---- Banner

void MobAdsNetwork::loadBanner() {
    AdNetwork* net = network();
    if (!net) return;
    Slots& s = slots();
    // Destroyed while the slot still refers to it; the next line replaces the pointer.
    if (s.bannerView) s.bannerView->Destroy();
    s.bannerView = net->CreateBanner(BannerID, AdSize::SmartBanner, AdPosition::Top);
    // The slot is then empty, so a later showBanner tries to load again.
    if (!s.bannerView) return;
    // Handlers go on before LoadAd, so a result reported during that call is not missed.
    SubscribeBanner(*s.bannerView);
    s.bannerView->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::SubscribeBanner(BannerAd& ad) {
    Ref<MobAdsNetwork> self(this);
    ad.onAdLoaded = [self] {
        MobAdsNetwork* s = self.Get();
        if (!s) return;
        s->world().log().Trace("HandleAdLoaded event received");
        // The wish may have changed during loading: a HideBanner made meanwhile has set Hide, and
        // the new banner is hidden on arrival.
        if (s->statusOfBanner == BannerStatus::Hide)
            s->HideBanner();
        else
            s->showBanner();
    };
    ad.onAdFailedToLoad = [self](const std::string& message) {
        if (MobAdsNetwork* s = self.Get())
            s->world().log().Trace("HandleFailedToReceiveAd event received with message: {}",
                                   message);
    };
    ad.onAdOpening = [self] {
        if (MobAdsNetwork* s = self.Get()) s->world().log().Trace("HandleAdOpened event received");
    };
    ad.onAdClosed = [self] {
        if (MobAdsNetwork* s = self.Get()) s->world().log().Trace("HandleAdClosed event received");
    };
    ad.onAdLeavingApplication = [self] {
        if (MobAdsNetwork* s = self.Get())
            s->world().log().Trace("HandleAdLeftApplication event received");
    };
}

void MobAdsNetwork::showBanner() {
    // Recorded even before initialisation, so an early call still takes effect once the banner
    // loads.
    statusOfBanner = BannerStatus::Show;
    if (!initialized) return;
    if (slots().bannerView)
        slots().bannerView->Show();
    else
        loadBanner();
}

void MobAdsNetwork::HideBanner() {
    statusOfBanner = BannerStatus::Hide;
    if (initialized && slots().bannerView) slots().bannerView->Hide();
}

// ---- Interstitial rotation

void MobAdsNetwork::LoadInterstitial(int id) {
    // The other overload passes an index within the list, so the two calls cannot chase each
    // other. With two ids and the counter at 0, id 5 advances to 1 and loads position 1.
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        // An empty list loads nothing (and must not advance for ever).
        if (!InterstitialIds.empty()) LoadInterstitial();
        return;
    }
    AdNetwork* net = network();
    if (!net) return;
    Slots& s = slots();
    if (s.interstitial) s.interstitial->Destroy();
    s.interstitial = net->CreateInterstitial(InterstitialIds[static_cast<size_t>(id)]);
    if (!s.interstitial) return;
    SubscribeInterstitial(*s.interstitial);
    s.interstitial->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
    if (InterstitialIds.empty()) return;
    ++interstitialCounter;
    // With three ids, 2 becomes 3 and wraps to 0. The counter is also a described field, so a
    // negative value from data is brought back to 0 too.
    if (interstitialCounter < 0 || interstitialCounter >= static_cast<int>(InterstitialIds.size()))
        interstitialCounter = 0;
    LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::SubscribeInterstitial(InterstitialAd& ad) {
    Ref<MobAdsNetwork> self(this);
    ad.onAdLoaded = [self] {
        if (MobAdsNetwork* s = self.Get())
            s->world().log().Trace("HandleInterstitialLoaded event received");
    };
    // A failure starts no new load; the next ShowInterstitial that finds nothing loaded moves on
    // to the next id.
    ad.onAdFailedToLoad = [self](const std::string& message) {
        MobAdsNetwork* s = self.Get();
        if (!s) return;
        s->world().log().Trace("HandleInterstitialFailedToLoad event received with message: {}",
                               message);
        // Nothing of this handler is used after its own removal.
        std::shared_ptr<InterstitialAd> keep = s->slots().interstitial;
        if (keep) keep->ClearHandlers();
    };
    ad.onAdOpening = [self] {
        if (MobAdsNetwork* s = self.Get())
            s->world().log().Trace("HandleInterstitialOpened event received");
    };
    ad.onAdClosed = [self] {
        MobAdsNetwork* s = self.Get();
        if (!s) return;
        s->world().log().Trace("HandleInterstitialClosed event received");
        std::shared_ptr<InterstitialAd> keep = s->slots().interstitial;  // alive until we return
        if (keep) keep->ClearHandlers();
        // Comes after the handlers are cleared, so destroying the closed ad in there cannot call
        // back into this service. It also empties the slot's hold on that ad, hence the local copy
        // above.
        s->LoadInterstitial();
    };
    ad.onAdLeavingApplication = [self] {
        if (MobAdsNetwork* s = self.Get())
            s->world().log().Trace("HandleInterstitialLeftApplication event received");
    };
}

void MobAdsNetwork::ShowInterstitial() {
    Slots& s = slots();
    if (s.interstitial && s.interstitial->IsLoaded()) {
        s.interstitial->Show();
        return;
    }
    // Nothing appears on this call; the load serves a later one.
    if (Online() && initialized) LoadInterstitial();
}

// ---- Rewarded ad

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    AdNetwork* net = network();
    if (!net) return;
    Slots& s = slots();
    // The previous object is dropped, not destroyed: rewarded ads have no Destroy.
    s.rewardedAd = net->CreateRewardedAd(RewardedVideoId);
    if (!s.rewardedAd) return;
    SubscribeRewarded(*s.rewardedAd);
    s.rewardedAd->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::SubscribeRewarded(RewardedAd& ad) {
    Ref<MobAdsNetwork> self(this);
    ad.onAdLoaded = [self] {
        if (MobAdsNetwork* s = self.Get())
            s->world().log().Trace("RewardedAdLoaded event received");
    };
    // The fail action is not run here: ShowRewardedAd has already run it for a caller who found no
    // loaded ad.
    ad.onAdFailedToLoad = [self](const std::string& message) {
        MobAdsNetwork* s = self.Get();
        if (!s) return;
        // Copied because the log line comes after the handlers are cleared.
        std::string text = message;
        if (s->slots().rewardedAd) s->slots().rewardedAd->ClearHandlers();
        s->world().log().Trace("RewardedAdFailedToLoad event received with message: {}", text);
    };
    ad.onAdOpening = [self] {
        if (MobAdsNetwork* s = self.Get())
            s->world().log().Trace("RewardedAdOpening event received");
    };
    ad.onAdFailedToShow = [self](const std::string& message) {
        MobAdsNetwork* s = self.Get();
        if (!s) return;
        std::string text = message;
        std::shared_ptr<RewardedAd> keep = s->slots().rewardedAd;  // alive until we return
        if (keep) keep->ClearHandlers();
        // ShowRewardedAd returned right after Show without reporting anything, so a failure to
        // appear reaches the caller here.
        if (s->failAction) s->failAction();
        s->CreateAndLoadRewardedAd();
        s->world().log().Trace("RewardedAdFailedToShow event received with message: {}", text);
    };
    ad.onUserEarnedReward = [self](const Reward&) {
        // Success is put off to the end of the frame instead of running inside the ad's callback.
        if (MobAdsNetwork* s = self.Get()) s->StartRoutine(s->RunSuccessAtEndOfFrame());
    };
    ad.onAdClosed = [self] {
        MobAdsNetwork* s = self.Get();
        if (!s) return;
        std::shared_ptr<RewardedAd> keep = s->slots().rewardedAd;
        // A reward must be reported before the close, since its handler goes here too. Closing by
        // itself runs neither action.
        if (keep) keep->ClearHandlers();
        s->CreateAndLoadRewardedAd();
        s->world().log().Trace("RewardedAdClosed event received");
    };
}

Routine MobAdsNetwork::RunSuccessAtEndOfFrame() {
    co_await EndOfFrame{};
    // Read after the wait, so it is the action stored at that moment that runs.
    if (successAction) successAction();
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    successAction = std::move(Success);
    failAction = std::move(Fail);
    // Taken before any reload replaces the slot, so the closing trace tells of the ad this call
    // found, and is skipped if there was none.
    std::shared_ptr<RewardedAd> ad = slots().rewardedAd;
    if (ad && ad->IsLoaded()) {
        ad->Show();
        return;
    }
    // The new ad is for a later call; this one still fails below, even when the load has just
    // begun.
    if (Online() && initialized && rewardedAdUsed) CreateAndLoadRewardedAd();
    if (failAction) failAction();
    if (ad) world().log().Trace("Rewarded ad is not ready yet");
}

// Opens nothing itself: the link, ending in PackageName, is handed to the gate.
void MobAdsNetwork::RateUs() {
    // The store is a link out of the game: only a grown-up passes the gate to it.
    if (LinkGate* gate = parentsGate.Get())
        gate->Ask("market://details?id=" + PackageName);
    else
        world().log().Error("MobAdsNetwork: no parents' gate; the store link stays closed");
}

}  // namespace clover
