/*
 * Plays test ads on a timer: loads are answered after a configured latency, and a shown
 * full-screen ad becomes the single card_, which blocks further ones. Ad objects call into the
 * network to load and show; the network reports back through posted events, so handlers run in a
 * later Tick and not inside the call that caused them. Tick advances the reward and the automatic
 * closing, while the close button or the back key ends the card early. Network and ads refer to
 * each other without ownership: ads test alive_ before using net_, and the network locks weak
 * pointers.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>

namespace clover {

// ---------------------------------------------------------------- the three ad objects

class SimulatedAdNetwork::Banner : public BannerAd, public std::enable_shared_from_this<Banner> {
  public:
    Banner(SimulatedAdNetwork& net, std::string unitId, AdPosition position)
        : net_(&net), alive_(net.alive_), unitId_(std::move(unitId)), position_(position) {}

    void LoadAd(const AdRequest& request) override {
        if (destroyed_ || alive_.expired()) return;
        // A banner keeps showing its last ad while the next one loads.
        net_->Load(shared_from_this(), AdFormat::Banner, unitId_, request);
    }
    void Show() override { shown_ = true; }
    void Hide() override { shown_ = false; }
    void SetPosition(AdPosition position) override { position_ = position; }
    void Destroy() override {
        destroyed_ = true;
        ClearHandlers();
    }

    // Neither a new load nor a failed one clears loaded_, so once filled a banner stays visible
    // until it is hidden or destroyed.
    bool Visible() const { return loaded_ && shown_ && !destroyed_; }
    friend class SimulatedAdNetwork;
    AdBannerView View() const {
        // Units of the 1920×1080 reference screen with y down, so a bottom banner starts its own
        // height above 1080.
        float y = position_ == AdPosition::Top ? 0 : 1080 - kBannerHeight;
        return {unitId_, {0, y, 1920, kBannerHeight}, "Test ad · banner"};
    }

  private:
    SimulatedAdNetwork* net_;
    std::weak_ptr<int> alive_;
    std::string unitId_;
    AdPosition position_;
    // Number of the latest load; the network compares it to drop an overtaken answer.
    uint64_t serial_ = 0;
    bool loaded_ = false;
    bool shown_ = true;  // a banner shows itself once loaded until hidden
    bool destroyed_ = false;
};

class SimulatedAdNetwork::Interstitial : public InterstitialAd,
                                         public std::enable_shared_from_this<Interstitial> {
  public:
    Interstitial(SimulatedAdNetwork& net, std::string unitId)
        : net_(&net), alive_(net.alive_), unitId_(std::move(unitId)) {}

    void LoadAd(const AdRequest& request) override {
        if (destroyed_ || alive_.expired()) return;
        loaded_ = false;
        net_->Load(shared_from_this(), AdFormat::Interstitial, unitId_, request);
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override {
        // The token is tested before net_->card_, because net_ may only be read while the network
        // lives. A refused Show raises no event here, unlike the rewarded ad's.
        if (!IsLoaded() || alive_.expired() || net_->card_) return;
        loaded_ = false;  // an interstitial shows once
        net_->ShowCard(AdFormat::Interstitial, unitId_);
        net_->cardInterstitial_ = shared_from_this();
        Raise(&InterstitialAd::onAdOpening);
    }
    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
        ClearHandlers();
    }
    void Closed() { Raise(&InterstitialAd::onAdClosed); }

  private:
    friend class SimulatedAdNetwork;
    void Raise(std::function<void()> InterstitialAd::*handler) {
        net_->RaiseLater(shared_from_this(), handler);
    }

    SimulatedAdNetwork* net_;
    std::weak_ptr<int> alive_;
    std::string unitId_;
    uint64_t serial_ = 0;
    bool loaded_ = false;
    bool destroyed_ = false;
};

class SimulatedAdNetwork::Rewarded : public RewardedAd,
                                     public std::enable_shared_from_this<Rewarded> {
  public:
    Rewarded(SimulatedAdNetwork& net, std::string unitId)
        : net_(&net), alive_(net.alive_), unitId_(std::move(unitId)) {}

    void LoadAd(const AdRequest& request) override {
        if (alive_.expired()) return;
        loaded_ = false;
        net_->Load(shared_from_this(), AdFormat::Rewarded, unitId_, request);
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (alive_.expired()) return;
        std::weak_ptr<Rewarded> self = shared_from_this();
        // A refusal leaves loaded_ as it was, so an ad blocked by another card can still be shown
        // later.
        if (!loaded_ || net_->card_) {
            std::string why =
                loaded_ ? "Another ad is on the screen" : "The rewarded ad is not ready";
            net_->Post(0, [self, why] {
                auto ad = self.lock();
                if (ad && ad->onAdFailedToShow) ad->onAdFailedToShow(why);
            });
            return;
        }
        loaded_ = false;
        net_->ShowCard(AdFormat::Rewarded, unitId_);
        // Held weakly: if the owner drops the ad, the card runs on but no handler gets the reward.
        net_->cardRewarded_ = self;
        Raise(&RewardedAd::onAdOpening);
    }
    void Earned() {
        // RaiseLater only takes handlers without arguments, so this one, which passes a Reward,
        // posts its own event.
        std::weak_ptr<Rewarded> self = shared_from_this();
        net_->Post(0, [self] {
            auto ad = self.lock();
            if (ad && ad->onUserEarnedReward) ad->onUserEarnedReward(Reward{});
        });
    }
    void Closed() { Raise(&RewardedAd::onAdClosed); }

  private:
    friend class SimulatedAdNetwork;
    void Raise(std::function<void()> RewardedAd::*handler) {
        net_->RaiseLater(shared_from_this(), handler);
    }

    SimulatedAdNetwork* net_;
    std::weak_ptr<int> alive_;
    std::string unitId_;
    uint64_t serial_ = 0;
    bool loaded_ = false;
};

// ---------------------------------------------------------------- the network

// Every kind of ad loads the same way: the request is recorded, its answer is decided now and
// raised after the latency, unless a later load or the ad's end overtook it.
template <class Ad>
void SimulatedAdNetwork::Load(std::shared_ptr<Ad> ad, AdFormat format, const std::string& unitId,
                              const AdRequest& request) {
    Record(format, unitId, request);
    // With two first loads inside the latency, one carries 1 and the next 2; when the earlier
    // answer comes due serial_ is already 2, so it is dropped. Both requests were still recorded
    // and both had an outcome decided.
    uint64_t serial = ++ad->serial_;
    std::string outcome = Outcome();
    std::weak_ptr<Ad> self = ad;
    Post(config.latency, [self, serial, outcome] {
        auto a = self.lock();
        if (!a || Ended(*a) || a->serial_ != serial) return;
        if (outcome.empty()) {
            // Set before the handler runs, so onAdLoaded may call Show at once.
            a->loaded_ = true;
            if (a->onAdLoaded) a->onAdLoaded();
        } else if (a->onAdFailedToLoad) {
            a->onAdFailedToLoad(outcome);
        }
    });
}

template <class Ad, class Base>
void SimulatedAdNetwork::RaiseLater(std::shared_ptr<Ad> ad, std::function<void()> Base::*handler) {
    std::weak_ptr<Ad> self = ad;
    // The handler is read at delivery, so clearing it or destroying the ad in the meantime cancels
    // the event.
    Post(0, [self, handler] {
        auto a = self.lock();
        if (a && !Ended(*a) && (*a.*handler)) (*a.*handler)();
    });
}

// These overloads give Load and RaiseLater one question to ask of all three ad types.
bool SimulatedAdNetwork::Ended(const Banner& b) {
    return b.destroyed_;
}
bool SimulatedAdNetwork::Ended(const Interstitial& i) {
    return i.destroyed_;
}
bool SimulatedAdNetwork::Ended(const Rewarded&) {
    return false;
}  // rewarded ads are dropped, not destroyed

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig c) : config(c) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    Post(config.latency, [this, onComplete = std::move(onComplete)] {
        MarkInitialized();
        if (onComplete) onComplete();
    });
}

std::shared_ptr<BannerAd> SimulatedAdNetwork::CreateBanner(const std::string& unitId,
                                                           AdSize /*size*/, AdPosition position) {
    auto b = std::make_shared<Banner>(*this, unitId, position);
    // Banners whose owners let go are swept here, so the list does not grow with every
    // replacement.
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& w) { return w.expired(); });
    banners_.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<Interstitial>(*this, unitId);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewardedAd(const std::string& unitId) {
    return std::make_shared<Rewarded>(*this, unitId);
}

std::string SimulatedAdNetwork::Outcome() {
    if (config.offline) return kOffline;
    if (config.fail) return kNetworkError;
    // Credit carries over between loads, which spreads the fills evenly without randomness. A rate
    // of 0.4 builds 0.4, 0.8, 1.2, so the third load fills and leaves 0.2; then come 0.6 and 1.0,
    // and the fifth fills. Offline and failing loads return earlier and leave the credit
    // untouched.
    fillCredit_ += std::clamp(config.fillRate, 0.0f, 1.0f);
    // The tolerance lets a sum that rounding left just under 1 still count as full.
    if (fillCredit_ >= 1.0f - 1e-4f) {
        fillCredit_ -= 1.0f;
        return {};
    }
    return kNoFill;
}

void SimulatedAdNetwork::ShowCard(AdFormat format, const std::string& unitId) {
    AdCard c;
    c.format = format;
    c.unitId = unitId;
    c.title = "Test ad";
    c.caption = format == AdFormat::Rewarded
                    ? fmt::format("Rewarded ad {} - the reward comes after {:g} s", unitId,
                                  config.rewardSeconds)
                    : fmt::format("Interstitial ad {}", unitId);
    c.closeButton = kCloseButton;
    c.shownAt = now();
    // Replaces whatever card was there, so both Show methods check that card_ is empty first.
    card_ = c;
}

void SimulatedAdNetwork::Tick(double realTime) {
    // Goes first because it moves now() and may run handlers that show a card. What Earned and
    // Closed post below waits for the next Tick.
    AdNetwork::Tick(realTime);
    if (!card_) return;
    if (card_->format == AdFormat::Rewarded && !card_->rewardEarned) {
        // With rewardSeconds 5 and a card shown at 10, a Tick at 12 gives progress 0.4 and one at
        // 15 earns the reward. rewardEarned keeps that to once per card.
        double watched = now() - card_->shownAt;
        card_->rewardProgress =
            config.rewardSeconds > 0
                ? static_cast<float>(std::min(1.0, watched / config.rewardSeconds))
                : 1.0f;
        if (watched + 1e-9 >= config.rewardSeconds) {
            card_->rewardEarned = true;
            if (auto ad = cardRewarded_.lock()) ad->Earned();
        }
    }
    // A negative autoCloseSeconds leaves the card up until the user closes it. The reward is
    // checked before this, so when both fall in one Tick the reward event is posted, and
    // delivered, ahead of the closing one.
    if (config.autoCloseSeconds >= 0 && now() - card_->shownAt + 1e-9 >= config.autoCloseSeconds)
        CloseCard();
}

bool SimulatedAdNetwork::PressCard(Vec2 screenPoint) {
    if (!card_) return false;
    if (card_->closeButton.Contains(screenPoint)) CloseCard();
    return true;
}

bool SimulatedAdNetwork::BackOnCard() {
    if (!card_) return false;
    CloseCard();
    return true;
}

void SimulatedAdNetwork::CloseCard() {
    if (!card_) return;
    AdFormat format = card_->format;
    // The card is gone by the time onAdClosed runs, so that handler can show another ad. Closing a
    // rewarded card early posts no reward.
    card_.reset();
    if (format == AdFormat::Interstitial) {
        if (auto ad = cardInterstitial_.lock()) ad->Closed();
    } else if (auto ad = cardRewarded_.lock()) {
        ad->Closed();
    }
    // Both are cleared so that a later card cannot report to this ad.
    cardInterstitial_.reset();
    cardRewarded_.reset();
}

std::vector<AdBannerView> SimulatedAdNetwork::visibleBanners() const {
    std::vector<AdBannerView> out;
    // Locking skips banners that were dropped but not yet swept by CreateBanner.
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->Visible()) out.push_back(b->View());
    return out;
}

}  // namespace clover
