/*
 * Answers ad calls with a recorded failure or with nothing. LoadAd notes the request and posts the
 * failure message, so the handler runs in a later Tick and not inside LoadAd. Ads hold a plain
 * pointer to the network plus a weak reference to its alive_ token, and test the token before
 * using the pointer. Posted events hold the ads weakly, so dropping an ad silences it.
 */
#include "engine/ads/NoAdNetwork.h"

namespace clover {

class NoAdNetwork::Banner : public BannerAd, public std::enable_shared_from_this<Banner> {
  public:
    Banner(NoAdNetwork& net, std::string unitId)
        : net_(&net), alive_(net.alive_), unitId_(std::move(unitId)) {}
    void LoadAd(const AdRequest& request) override {
        if (alive_.expired() || destroyed_) return;
        net_->Record(AdFormat::Banner, unitId_, request);
        std::weak_ptr<Banner> self = shared_from_this();
        // The handler is looked up when the event runs, so one assigned after LoadAd still gets
        // the message.
        net_->Post(0, [self] {
            auto b = self.lock();
            if (b && !b->destroyed_ && b->onAdFailedToLoad) b->onAdFailedToLoad(kMessage);
        });
    }
    void Show() override {}
    void Hide() override {}
    void SetPosition(AdPosition) override {}
    void Destroy() override {
        destroyed_ = true;
        ClearHandlers();
    }

  private:
    NoAdNetwork* net_;
    // Expires with the network's alive_; from then on net_ dangles and must not be used.
    std::weak_ptr<int> alive_;
    std::string unitId_;
    bool destroyed_ = false;
};

class NoAdNetwork::Interstitial : public InterstitialAd,
                                  public std::enable_shared_from_this<Interstitial> {
  public:
    Interstitial(NoAdNetwork& net, std::string unitId)
        : net_(&net), alive_(net.alive_), unitId_(std::move(unitId)) {}
    void LoadAd(const AdRequest& request) override {
        if (alive_.expired() || destroyed_) return;
        net_->Record(AdFormat::Interstitial, unitId_, request);
        std::weak_ptr<Interstitial> self = shared_from_this();
        net_->Post(0, [self] {
            auto ad = self.lock();
            if (ad && !ad->destroyed_ && ad->onAdFailedToLoad) ad->onAdFailedToLoad(kMessage);
        });
    }
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {
        // Turns later LoadAd calls into no-ops, and an event already queued finds the flag set and
        // stays quiet.
        destroyed_ = true;
        ClearHandlers();
    }

  private:
    NoAdNetwork* net_;
    std::weak_ptr<int> alive_;
    std::string unitId_;
    bool destroyed_ = false;
};

class NoAdNetwork::Rewarded : public RewardedAd, public std::enable_shared_from_this<Rewarded> {
  public:
    Rewarded(NoAdNetwork& net, std::string unitId)
        : net_(&net), alive_(net.alive_), unitId_(std::move(unitId)) {}
    void LoadAd(const AdRequest& request) override {
        if (alive_.expired()) return;
        net_->Record(AdFormat::Rewarded, unitId_, request);
        Fail(&RewardedAd::onAdFailedToLoad);
    }
    bool IsLoaded() const override { return false; }
    void Show() override {
        // Nothing ever loads here, so showing is answered with the same message as loading.
        if (!alive_.expired()) Fail(&RewardedAd::onAdFailedToShow);
    }

  private:
    // The member pointer picks which of the two failure handlers to call; it is applied to the ad
    // only when the event runs.
    void Fail(std::function<void(const std::string&)> RewardedAd::*handler) {
        std::weak_ptr<Rewarded> self = shared_from_this();
        net_->Post(0, [self, handler] {
            auto ad = self.lock();
            if (ad && (*ad.*handler)) (*ad.*handler)(kMessage);
        });
    }
    NoAdNetwork* net_;
    std::weak_ptr<int> alive_;
    std::string unitId_;
};

void NoAdNetwork::Initialize(std::function<void()> onComplete) {
    Post(0, [this, onComplete = std::move(onComplete)] {
        // Set before the callback, so onComplete already sees initialized() return true.
        MarkInitialized();
        if (onComplete) onComplete();
    });
}

std::shared_ptr<BannerAd> NoAdNetwork::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    return std::make_shared<Banner>(*this, unitId);
}

std::shared_ptr<InterstitialAd> NoAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_shared<Interstitial>(*this, unitId);
}

std::shared_ptr<RewardedAd> NoAdNetwork::CreateRewardedAd(const std::string& unitId) {
    return std::make_shared<Rewarded>(*this, unitId);
}

}  // namespace clover
