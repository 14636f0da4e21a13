/*
 * Checks two ad networks with no app around them: one that refuses loads with a fixed message, and
 * one that simulates answers, cards and banners. Nothing waits on a wall clock; a test asks for an
 * ad, then steps a fake clock whose Tick calls let the answers arrive. Callbacks append words to a
 * list, so a test compares both what was reported and in which order. Requests and consent
 * settings are read back from the records the network keeps.
 */
#include <gtest/gtest.h>

#include "engine/ads/NoAdNetwork.h"
#include "engine/ads/SimulatedAdNetwork.h"

using namespace clover;

namespace {

// Drives a network's clock in steps of real seconds.
struct Clock {
    AdNetwork& net;
    // Absolute time, kept from one Run to the next, because Tick is given the time reached and not
    // the step.
    double t = 0;
    // Ticks in whole steps until the target is reached. The 1e-9 taken off the end absorbs
    // rounding in the summed steps, so Run(0.1) ticks at 0.05 and 0.1 and adds no third tick when
    // the sum lands a hair short. A span that is no multiple of the step overshoots to the next
    // one.
    void Run(double seconds, double step = 0.05) {
        for (double end = t + seconds - 1e-9; t < end;) {
            t += step;
            net.Tick(t);
        }
    }
};

// Without consent the request carries the extra npa=1; with consent the extra is absent, not zero.
// The child-directed tag and the G rating are not set here, yet the recording test expects them on
// its requests.
AdRequest ChildRequest(bool consent) {
    AdRequest r;
    r.AddKeyword("game");
    if (!consent) r.AddExtra("npa", "1");
    return r;
}

// What an interstitial reported, in order.
struct Events {
    std::vector<std::string> seen;
    // The callbacks hold a pointer to this object, so it has to stay in place while a watched ad
    // can still report. Several ads may share one list.
    void Watch(InterstitialAd& ad) {
        ad.onAdLoaded = [this] { seen.push_back("loaded"); };
        ad.onAdFailedToLoad = [this](const std::string& m) { seen.push_back("failed: " + m); };
        ad.onAdOpening = [this] { seen.push_back("opened"); };
        ad.onAdClosed = [this] { seen.push_back("closed"); };
    }
};

}  // namespace

TEST(NoAdNetwork, EveryLoadFailsClearlyAndNothingShows) {
    NoAdNetwork net;
    Clock clock{net};
    bool done = false;
    net.Initialize([&] { done = true; });
    clock.Run(0.1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(net.initialized());

    auto ad = net.CreateInterstitial("unit-1");
    Events e;
    e.Watch(*ad);
    ad->LoadAd(ChildRequest(true));
    auto rewarded = net.CreateRewardedAd("unit-r");
    std::string showFailure;
    rewarded->onAdFailedToShow = [&](const std::string& m) { showFailure = m; };
    // A Show without a load reports through onAdFailedToShow and makes no request, so the request
    // list below holds just the interstitial's entry.
    rewarded->Show();
    clock.Run(0.1);
    // Showing after the failed load adds no event; the list still has its one failure.
    ad->Show();
    clock.Run(0.1);
    EXPECT_EQ(e.seen, std::vector<std::string>{std::string("failed: ") + NoAdNetwork::kMessage});
    EXPECT_EQ(showFailure, NoAdNetwork::kMessage);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_EQ(net.card(), nullptr);
    ASSERT_EQ(net.requests().size(), 1u);
    EXPECT_EQ(net.requests()[0].unitId, "unit-1");
}

TEST(SimulatedAdNetwork, AnswersAfterTheLatencyAndShowsACardUntilClosed) {
    SimulatedAdNetwork net({.latency = 1.0});
    Clock clock{net};
    bool done = false;
    net.Initialize([&] { done = true; });
    clock.Run(0.9);
    EXPECT_FALSE(done);
    clock.Run(0.2);
    EXPECT_TRUE(done);

    auto ad = net.CreateInterstitial("unit-1");
    Events e;
    e.Watch(*ad);
    // The clock already stands at about 1.1 s, so the silence over the next 0.9 s shows that the
    // latency counts from the request and not from the network's start.
    ad->LoadAd(ChildRequest(true));
    clock.Run(0.9);
    EXPECT_TRUE(e.seen.empty());
    EXPECT_FALSE(ad->IsLoaded());
    clock.Run(0.2);
    EXPECT_EQ(e.seen, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    ASSERT_NE(net.card(), nullptr);
    EXPECT_EQ(net.card()->format, AdFormat::Interstitial);
    EXPECT_EQ(net.card()->unitId, "unit-1");
    EXPECT_FALSE(ad->IsLoaded());  // shown once
    clock.Run(0.1);
    EXPECT_TRUE(net.PressCard({100, 500}));  // the card takes every press; only the button closes
    EXPECT_NE(net.card(), nullptr);
    // Copied out first, since the press that hits the button removes the card.
    const ScreenRect b = net.card()->closeButton;
    EXPECT_TRUE(net.PressCard({b.x + b.w / 2, b.y + b.h / 2}));
    EXPECT_EQ(net.card(), nullptr);
    clock.Run(0.1);
    EXPECT_EQ(e.seen, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST(SimulatedAdNetwork, FillRateFailureAndOffline) {
    struct Case {
        const char* name;
        SimulatedAdConfig config;
        std::vector<std::string> expected;  // outcome of four loads
    };
    const std::string nofill = std::string("failed: ") + SimulatedAdNetwork::kNoFill;
    const std::string error = std::string("failed: ") + SimulatedAdNetwork::kNetworkError;
    const std::string offline = std::string("failed: ") + SimulatedAdNetwork::kOffline;
    // A fill rate of 0.5 gives a fixed alternation that begins with a miss, so its outcome can be
    // compared exactly.
    const Case cases[] = {
        {"full fill", {.latency = 0}, {"loaded", "loaded", "loaded", "loaded"}},
        {"half fill", {.latency = 0, .fillRate = 0.5f}, {nofill, "loaded", nofill, "loaded"}},
        {"no fill", {.latency = 0, .fillRate = 0}, {nofill, nofill, nofill, nofill}},
        {"failing", {.latency = 0, .fail = true}, {error, error, error, error}},
        {"offline", {.latency = 0, .offline = true}, {offline, offline, offline, offline}},
    };
    for (const Case& c : cases) {
        // A new network for each case, so no fill state carries over from the case before.
        SimulatedAdNetwork net(c.config);
        Clock clock{net};
        Events e;
        for (int i = 0; i < 4; ++i) {
            auto ad = net.CreateInterstitial("u");
            e.Watch(*ad);
            ad->LoadAd(ChildRequest(true));
            // One tick is enough at zero latency, and it has to come before the ad goes out of
            // scope at the end of the pass.
            clock.Run(0.05);
        }
        EXPECT_EQ(e.seen, c.expected) << c.name;
    }
}

TEST(SimulatedAdNetwork, RecordsEveryRequestWithItsAudienceAndConsent) {
    SimulatedAdNetwork net({.latency = 0});
    Clock clock{net};
    net.SetDataUseConsent(false);
    net.SetHasUserConsent(false);
    net.SetGdprConsentMetadata(false);
    net.SetGdprRequired(false);
    net.SetGdprConsentString("0");
    auto banner = net.CreateBanner("b", AdSize::SmartBanner, AdPosition::Top);
    banner->LoadAd(ChildRequest(false));
    auto inter = net.CreateInterstitial("i");
    inter->LoadAd(ChildRequest(true));
    auto rewarded = net.CreateRewardedAd("r");
    rewarded->LoadAd(ChildRequest(false));
    clock.Run(0.1);

    ASSERT_EQ(net.requests().size(), 3u);
    const AdFormat formats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded};
    // The inverse of the consent passed above, which was false, true, false.
    const bool npa[] = {true, false, true};
    for (size_t i = 0; i < 3; ++i) {
        const RecordedAdRequest& r = net.requests()[i];
        EXPECT_EQ(r.format, formats[i]);
        EXPECT_EQ(r.request.keywords, std::vector<std::string>{"game"});
        EXPECT_EQ(r.request.HasExtra("npa", "1"), npa[i]) << i;
        EXPECT_TRUE(r.request.tagForChildDirectedTreatment);
        EXPECT_EQ(r.request.maxAdContentRating, "G");
    }
    // One record for each setter call, in call order: index 3 is SetGdprRequired and index 4 the
    // consent string.
    ASSERT_EQ(net.consents().size(), 5u);
    EXPECT_EQ(net.consents()[0].partner, 1);
    EXPECT_EQ(net.consents()[3].setting, "gdprRequired");
    EXPECT_EQ(net.consents()[4].value, "0");

    // A loaded banner shows along the top until hidden; a destroyed one never again.
    ASSERT_EQ(net.visibleBanners().size(), 1u);
    EXPECT_EQ(net.visibleBanners()[0].rect.y, 0);
    banner->Hide();
    EXPECT_TRUE(net.visibleBanners().empty());
    banner->Show();
    // The banner was shown again just before, so it is Destroy that empties the list this time.
    banner->Destroy();
    EXPECT_TRUE(net.visibleBanners().empty());
}

TEST(SimulatedAdNetwork, RewardedAdEarnsOnlyWhenWatchedLongEnough) {
    SimulatedAdNetwork net({.latency = 0, .rewardSeconds = 1.0});
    Clock clock{net};
    std::vector<std::string> seen;
    auto watch = [&](RewardedAd& ad) {
        ad.onAdLoaded = [&] { seen.push_back("loaded"); };
        ad.onAdOpening = [&] { seen.push_back("opening"); };
        ad.onAdFailedToShow = [&](const std::string&) { seen.push_back("failed to show"); };
        ad.onUserEarnedReward = [&](const Reward&) { seen.push_back("reward"); };
        ad.onAdClosed = [&] { seen.push_back("closed"); };
    };
    auto ad = net.CreateRewardedAd("r");
    watch(*ad);
    ad->Show();  // not loaded yet
    clock.Run(0.05);
    ad->LoadAd(ChildRequest(true));
    clock.Run(0.05);
    ad->Show();
    clock.Run(0.5);
    net.CloseCard();  // closed early: no reward
    clock.Run(0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed to show", "loaded", "opening", "closed"}));

    seen.clear();
    ad->LoadAd(ChildRequest(true));
    clock.Run(0.05);
    ad->Show();
    // 1.1 s passes the 1 s reward time with the card still up, so the reward is reported before
    // the close.
    clock.Run(1.1);
    EXPECT_TRUE(net.card()->rewardEarned);
    net.CloseCard();
    clock.Run(0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
}

TEST(SimulatedAdNetwork, AdsOutlivingTheNetworkStayQuiet) {
    std::shared_ptr<InterstitialAd> ad;
    {
        SimulatedAdNetwork net({.latency = 0});
        ad = net.CreateInterstitial("u");
    }
    // The network is gone by now while the shared pointer keeps the ad alive, so both calls have
    // to do without it.
    ad->LoadAd(ChildRequest(true));
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
}
