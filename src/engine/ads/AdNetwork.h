#pragma once
// The ad network's client library as the advertising service sees it: initialisation with a
// completion callback, the consent setters of the four mediation partners, and the three ad
// formats. Events are raised from Tick, on the main thread, during a frame. Every load is
// recorded with its request, so tests can check the keywords, extras and audience flags.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdRequest.h"
#include "engine/ads/Ads.h"
#include "engine/core/Math.h"

namespace clover {

struct RecordedAdRequest {
    double time = 0;  // real seconds
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    AdRequest request;
};

// One consent handed to a mediation partner, in the order the calls came.
struct PartnerConsent {
    int partner = 0;      // 1..4
    std::string setting;  // "dataUseConsent", "hasUserConsent", "gdprConsentMetadata",
                          // "gdprRequired", "gdprConsentString", "childDirected"
    std::string value;    // "true", "false" or the consent string
};

// A rectangle of the reference screen: 1920×1080 units, origin top left, y down, stretched over
// the whole output when drawn.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// A full-screen ad on show (the simulated network's test card). The renderer draws it over the
// game: the background, the title and caption, the close button; the pointer goes to PressCard.
struct AdCard {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string title;    // "Test ad"
    std::string caption;  // what kind of ad, and for a rewarded ad when the reward comes
    ScreenRect closeButton;
    double shownAt = 0;        // real seconds
    float rewardProgress = 0;  // rewarded ads: 0..1 of the time to watch; 1 once earned
    bool rewardEarned = false;
};

// A banner on show, drawn along the top or bottom edge.
struct AdBannerView {
    std::string unitId;
    ScreenRect rect;
    std::string caption;
};

class AdNetwork {
  public:
    virtual ~AdNetwork();

    // "none" or "test".
    virtual const char* name() const = 0;
    // onComplete runs once, during a later frame.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    bool initialized() const { return initialized_; }
    // Pause the game while a full-screen ad shows (honoured on iOS only).
    void SetPauseOnBackground(bool on) { pauseOnBackground_ = on; }
    bool pauseOnBackground() const { return pauseOnBackground_; }

    // The mediation partners' consent switches, in the partners' own terms.
    void SetDataUseConsent(bool consent);                   // partner 1
    void SetHasUserConsent(bool consent);                   // partner 2
    void SetGdprConsentMetadata(bool consent);              // partner 3
    void SetGdprRequired(bool required);                    // partner 4
    void SetGdprConsentString(const std::string& consent);  // partner 4
    // The partner's own flag that the user is a child (age-restricted, child-directed).
    void SetChildDirected(int partner);

    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId) = 0;

    // Once a frame with real seconds since the world started: raises the events that are due.
    virtual void Tick(double realTime);

    // The full-screen ad on show, or nullptr.
    virtual const AdCard* card() const { return nullptr; }
    // A press on the reference screen while a card shows; true when the card took it (it always
    // does: nothing under a full-screen ad can be touched).
    virtual bool PressCard(Vec2 /*screenPoint*/) { return false; }
    // The device's back key while a card shows: closes it, as real ad libraries do. True when a
    // card took the key.
    virtual bool BackOnCard() { return false; }
    virtual std::vector<AdBannerView> visibleBanners() const { return {}; }

    const std::vector<RecordedAdRequest>& requests() const { return requests_; }
    const std::vector<PartnerConsent>& consents() const { return consents_; }
    double now() const { return now_; }

  protected:
    void Record(AdFormat format, const std::string& unitId, const AdRequest& request);
    // `event` runs from the first Tick at least `delay` real seconds from now.
    void Post(double delay, std::function<void()> event);
    void MarkInitialized() { initialized_ = true; }

  private:
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> event;
    };
    void Consent(int partner, const char* setting, std::string value);

    double now_ = 0;
    bool initialized_ = false;
    bool pauseOnBackground_ = false;
    uint64_t nextOrder_ = 0;
    std::vector<Pending> pending_;
    std::vector<RecordedAdRequest> requests_;
    std::vector<PartnerConsent> consents_;
};

}  // namespace clover
