// The advertising service against the simulated ad network: the interstitial rotation, consent,
// the banner wish, the rewarded ad's actions, the single instance and the offline retry.

#include <gtest/gtest.h>

#include <optional>

#include "TestWorld.h"
#include "ads/AdsCallingDemo.h"
#include "ads/MobAdsNetwork.h"
#include "engine/ads/AdClient.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/device/Device.h"
#include "engine/device/SettingsStore.h"
#include "shell/ParentsGate.h"

using namespace clover;
using namespace clover::test;

namespace {

// Three ids let the wrap-around show, and the package name keeps the start free of its error line.
// No parentsGate is given; the store-link test uses that for its closed case.
const char* kService = R"({"objects": [{"name": "Ads", "components": [
    {"type": "MobAdsNetwork", "PackageName": "com.example.farm", "InterstitialIds": ["A", "B", "C"]},
    {"type": "AdsCallingDemo"}]}]})";

constexpr float kDt = 1.0f / 60.0f;

// A test names just the member it changes and the others keep these defaults: half a second of
// latency, stored consent 1 and a device that is online.
struct Setup {
    SimulatedAdConfig ads{.latency = 0.5};
    std::optional<int> consent = 1;  // nullopt: no key in the store
    NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string json = kService;
};

struct AdsFixture {
    // The callback runs while w is being built, before the JSON objects load, so the service finds
    // network, consent and reachability in place from the start. It may capture s by reference
    // because TestWorld calls it in its constructor and does not keep it.
    explicit AdsFixture(Setup s = {})
        : net(nullptr), w(s.json, [&s, this](World& world) {
              auto n = std::make_unique<SimulatedAdNetwork>(s.ads);
              // Taken before the move, which leaves n null; AdClient receives the ownership and
              // net only observes.
              net = n.get();
              world.GetService<AdClient>()->SetNetwork(std::move(n));
              // An empty optional writes nothing, so the service meets a store without the key and
              // not one that holds 0.
              if (s.consent) world.GetService<SettingsStore>()->SetInt("ConsentSet", *s.consent);
              world.GetService<Device>()->OverrideReachability(s.network);
          }) {
        w.Frames(1);
    }
    SimulatedAdNetwork* net = nullptr;  // set while `w` is built: declared first
    TestWorld w;

    MobAdsNetwork& ads() { return *MobAdsNetwork::Instance(w.world()); }
    // Adding one half rounds to the nearest frame, where a plain cast would lose one if the
    // quotient fell just under a whole number: 0.7 s gives 42 frames.
    void Real(float seconds) { w.Frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
    // Lists requests in the order they were made, including failed and discarded ones, so an id in
    // the list need not have loaded.
    std::vector<std::string> Units(AdFormat format) const {
        std::vector<std::string> out;
        for (const RecordedAdRequest& r : net->requests())
            if (r.format == format) out.push_back(r.unitId);
        return out;
    }
    void Initialise() {
        ads().InitializeAds();
        Real(1.1f);  // the initialisation answers, then the first loads
    }
    // Shows the loaded interstitial and closes its card.
    void ShowAndClose() {
        ads().ShowInterstitial();
        // A fatal assertion leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(net->card(), nullptr) << "an interstitial was loaded";
        net->CloseCard();
        // 0.7 s outlasts the 0.5 s latency, so the next id is loaded when the following show
        // comes.
        Real(0.7f);
    }
};

}  // namespace

// The counter goes from -1 before the first load to 0 for A, then 1, 2 and back to 0 as three
// closed ads bring in B, C and A.
TEST(MobAdsNetwork, InterstitialsRotateThroughTheIdsAndWrapAround) {
    AdsFixture f;
    EXPECT_EQ(f.ads().interstitialCounter, -1);
    f.Initialise();
    EXPECT_TRUE(f.ads().initialized);
    EXPECT_EQ(f.Units(AdFormat::Interstitial), (std::vector<std::string>{"A"}));
    EXPECT_EQ(f.ads().interstitialCounter, 0);
    std::vector<int> counters;
    for (int i = 0; i < 3; ++i) {
        f.ShowAndClose();
        counters.push_back(f.ads().interstitialCounter);
    }
    EXPECT_EQ(f.Units(AdFormat::Interstitial), (std::vector<std::string>{"A", "B", "C", "A"}));
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(f.w.Logged("HandleInterstitialOpened event received"));
    EXPECT_TRUE(f.w.Logged("HandleInterstitialClosed event received"));
}

// Initialisation answers at about 0.5 s and A would be ready at about 1.0 s. The show at 0.6 s
// falls between the two, drops A and requests B, which is ready at about 1.1 s.
TEST(MobAdsNetwork, AShowWhileLoadingDiscardsTheAdAndLoadsTheNextId) {
    AdsFixture f;
    f.ads().InitializeAds();
    f.Real(0.6f);  // initialised; A is still loading
    ASSERT_TRUE(f.ads().initialized);
    f.ads().ShowInterstitial();
    EXPECT_EQ(f.net->card(), nullptr);
    EXPECT_EQ(f.Units(AdFormat::Interstitial), (std::vector<std::string>{"A", "B"}));
    // Runs to about 1.6 s, past the moments when A and B are due, so a single loaded line means
    // that A was silenced and not merely late.
    f.Real(1);
    EXPECT_EQ(LinesStartingWith(f.w.world(), "HandleInterstitialLoaded").size(), 1u)
        << "the discarded A reports nothing";
    f.ads().ShowInterstitial();
    ASSERT_NE(f.net->card(), nullptr);
    EXPECT_EQ(f.net->card()->unitId, "B");
}

// Six further seconds go by after the failure, longer than the five-second offline retry, and
// there is still one interstitial request. The next one, for B, comes with the show.
TEST(MobAdsNetwork, AFailedLoadWaitsForTheNextShowRequest) {
    AdsFixture f({.ads = {.latency = 0.5, .fail = true}});
    f.Initialise();
    f.Real(6);
    EXPECT_EQ(f.Units(AdFormat::Interstitial), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(
        f.w.Logged(std::string("HandleInterstitialFailedToLoad event received with message: ") +
                   SimulatedAdNetwork::kNetworkError));
    EXPECT_TRUE(f.w.Logged(std::string("HandleFailedToReceiveAd event received with message: ") +
                           SimulatedAdNetwork::kNetworkError));
    EXPECT_EQ(f.Units(AdFormat::Banner).size(), 1u) << "a failed banner is not reloaded";
    f.ads().ShowInterstitial();
    EXPECT_EQ(f.Units(AdFormat::Interstitial), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(f.net->card(), nullptr);
}

// The player is a child: whatever "ConsentSet" holds (the menu writes 1), the partners hear "no
// consent, a child" and every request asks for non-personalised, child-directed, G-rated ads.
TEST(MobAdsNetwork, EveryRequestAndEveryPartnerTreatThePlayerAsAChildWhateverTheStoredConsent) {
    for (std::optional<int> stored : {std::optional<int>{}, std::optional<int>{1},
                                      std::optional<int>{0}, std::optional<int>{7}}) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "no key");
        AdsFixture f({.consent = stored});
        f.Initialise();
        // Five consent settings come first, then the child flag for partners 1 to 4. They are
        // compared index by index, so the order of the calls is checked too.
        std::vector<PartnerConsent> expected = {
            {1, "dataUseConsent", "false"},      {2, "hasUserConsent", "false"},
            {3, "gdprConsentMetadata", "false"}, {4, "gdprRequired", "false"},
            {4, "gdprConsentString", "0"},       {1, "childDirected", "true"},
            {2, "childDirected", "true"},        {3, "childDirected", "true"},
            {4, "childDirected", "true"}};
        // Must be fatal: the loop below runs to the expected size and would read past the end of a
        // shorter list.
        ASSERT_EQ(f.net->consents().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(f.net->consents()[i].partner, expected[i].partner);
            EXPECT_EQ(f.net->consents()[i].setting, expected[i].setting);
            EXPECT_EQ(f.net->consents()[i].value, expected[i].value);
        }
        ASSERT_EQ(f.net->requests().size(), 3u) << "interstitial, banner and rewarded";
        for (const RecordedAdRequest& r : f.net->requests()) {
            EXPECT_EQ(r.request.keywords, (std::vector<std::string>{"game"}));
            EXPECT_TRUE(r.request.HasExtra("npa", "1"));
            EXPECT_EQ(r.request.extras.size(), 1u);
            EXPECT_TRUE(r.request.tagForChildDirectedTreatment);
            EXPECT_EQ(r.request.maxAdContentRating, "G");
        }
        EXPECT_TRUE(f.net->pauseOnBackground());
    }
}

// Both rounds request one banner; the wish decides whether it is visible once loaded, 0 or 1 here.
// The later ShowBanner reuses the existing banner, so the request count stays at 1.
TEST(MobAdsNetwork, TheBannerObeysTheLastWishMadeBeforeItLoaded) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden before initialisation" : "default wish");
        AdsFixture f;
        if (hide) f.ads().GetComponent<AdsCallingDemo>()->HideBanner();
        EXPECT_TRUE(f.Units(AdFormat::Banner).empty()) << "before initialisation only the wish";
        f.Initialise();
        EXPECT_TRUE(f.w.Logged("HandleAdLoaded event received"));
        EXPECT_EQ(f.net->visibleBanners().size(), hide ? 0u : 1u);
        f.ads().GetComponent<AdsCallingDemo>()->ShowBanner();
        EXPECT_EQ(f.net->visibleBanners().size(), 1u);
        EXPECT_EQ(f.Units(AdFormat::Banner).size(), 1u)
            << "an existing banner shows without a load";
    }
}

// Before initialisation there is no ad object: the fail action runs, with no trace and no request.
// At 0.6 s an object exists but is still loading: fail runs again, the trace appears and a second
// request goes out.
TEST(MobAdsNetwork, RewardedAdFailsWithoutAnObjectOrBeforeItIsLoaded) {
    AdsFixture f;
    int success = 0, fail = 0;
    auto ok = [&] { ++success; };
    auto no = [&] { ++fail; };
    f.ads().ShowRewardedAd(ok, no);
    EXPECT_EQ(fail, 1);
    EXPECT_FALSE(f.w.Logged("Rewarded ad is not ready yet")) << "no object: no trace";
    EXPECT_TRUE(f.Units(AdFormat::Rewarded).empty()) << "not initialised: nothing loads";

    f.ads().InitializeAds();
    f.Real(0.6f);  // the rewarded ad is loading
    f.ads().ShowRewardedAd(ok, no);
    EXPECT_EQ(fail, 2);
    EXPECT_TRUE(f.w.Logged("Rewarded ad is not ready yet"));
    EXPECT_EQ(f.Units(AdFormat::Rewarded).size(), 2u) << "online and initialised: a new load";
    EXPECT_EQ(success, 0);
}

// The reward takes 2 s. The first ad closes after 0.5 s and runs neither action; the second stays
// for 2.5 s and runs success. Both shows count into the same variables, so the final 1 and 0 cover
// both ads.
TEST(MobAdsNetwork, ARewardedAdClosedEarlyRunsNeitherActionAndAnEarnedOneRunsSuccessOnce) {
    AdsFixture f({.ads = {.latency = 0.5, .rewardSeconds = 2}});
    f.Initialise();
    int success = 0, fail = 0;
    f.ads().ShowRewardedAd([&] { ++success; }, [&] { ++fail; });
    ASSERT_NE(f.net->card(), nullptr);
    f.Real(0.5f);
    f.net->CloseCard();
    f.Real(0.2f);
    EXPECT_EQ(success + fail, 0);
    EXPECT_TRUE(f.w.Logged("RewardedAdClosed event received"));
    EXPECT_EQ(f.Units(AdFormat::Rewarded).size(), 2u) << "a new rewarded ad loads";

    f.Real(1);
    f.ads().ShowRewardedAd([&] { ++success; }, [&] { ++fail; });
    ASSERT_NE(f.net->card(), nullptr);
    f.Real(2.5f);
    f.net->CloseCard();
    f.Real(0.2f);
    EXPECT_EQ(success, 1);
    EXPECT_EQ(fail, 0);
}

// Ads2 has no PackageName, which is an error line when a lone service starts, so zero errors at
// the end means that the duplicate never reached that check.
TEST(MobAdsNetwork, ASecondServiceIsDestroyedAndTheFirstKeepsItsState) {
    AdsFixture f;
    f.Initialise();
    MobAdsNetwork* first = &f.ads();
    LoadResult r = f.w->InstantiateJson(
        Json::parse(
            R"({"objects": [{"name": "Ads2", "components": [{"type": "MobAdsNetwork"}]}]})"),
        "second.json");
    ASSERT_TRUE(r.ok) << r.error;
    f.w.Frames(1);
    EXPECT_EQ(f.w->Find("Ads2"), nullptr);
    EXPECT_EQ(&f.ads(), first);
    EXPECT_TRUE(f.ads().initialized);
    EXPECT_NE(f.ads().interstitial(), nullptr);
    EXPECT_TRUE(f.w.Logged("Package Name IS :com.example.farm"));
    EXPECT_EQ(f.w.Errors(), 0);
}

// The store link leaves the game: it waits behind the parents' gate, and without a gate it stays
// closed with an error line.
TEST(MobAdsNetwork, RateUsAsksTheParentsGateFirst) {
    // The gate begins inactive, so finding it active afterwards shows that RateUs opened it. The
    // link it holds is built from PackageName.
    AdsFixture f({.json = R"({"objects": [{"name": "Ads", "components": [
        {"type": "MobAdsNetwork", "PackageName": "com.example.farm", "InterstitialIds": ["A"],
         "parentsGate": "Ads/Gate"}], "children": [
        {"name": "Gate", "active": false, "components": [{"type": "ParentsGate"}]}]}]})"});
    f.ads().RateUs();
    ParentsGate* gate = f.w.Obj("Ads/Gate").GetComponent<ParentsGate>();
    EXPECT_TRUE(gate->gameObject().activeSelf()) << "the gate shows";
    EXPECT_EQ(gate->pendingUrl(), "market://details?id=com.example.farm");
    EXPECT_TRUE(f.w->GetService<Device>()->openedUrls().empty()) << "nothing opens by itself";

    AdsFixture bare;
    bare.ads().RateUs();
    EXPECT_TRUE(bare.w->GetService<Device>()->openedUrls().empty());
    EXPECT_TRUE(bare.w.Logged("MobAdsNetwork: no parents' gate; the store link stays closed"));
}

TEST(MobAdsNetwork, AnEmptyPackageNameIsAnErrorLineAtStart) {
    AdsFixture f(
        {.json = R"({"objects": [{"name": "Ads", "components": [{"type": "MobAdsNetwork"}]}]})"});
    EXPECT_TRUE(f.w.Logged("Enter a valid package name in inspector view!"));
    EXPECT_EQ(f.w.Errors(), 1);
}

// In real seconds, the retries fall at 5 and 10. The checks stand at 4.9, 7.9, 9.8 and 10.2, each
// clearly on one side of a retry, and the last one at 11.2 leaves time for the 0.5 s latency.
TEST(MobAdsNetwork, OfflineItRetriesEveryFiveRealSecondsOneRetryAtATime) {
    AdsFixture f({.network = NetworkReachability::NotReachable});
    f.w->time().SetTimeScale(0);  // the retry counts real seconds
    Device& device = *f.w->GetService<Device>();
    f.ads().InitializeAds();
    f.ads().InitializeAds();  // a second call while one retry is pending adds none
    EXPECT_TRUE(f.ads().initializedCalled);
    f.Real(4.9f);
    EXPECT_TRUE(f.net->consents().empty());
    f.ads().ShowInterstitial();
    EXPECT_TRUE(f.net->requests().empty()) << "offline: no show and no load";
    f.Real(3);  // the first retry found the device offline and started the next
    EXPECT_TRUE(f.ads().initializedCalled);
    // The device comes online at 7.9 s, between two retries. Nothing is sent before 10 s, so the
    // pending retry does the work and not the change of network.
    device.OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    f.Real(1.9f);  // 9.8 s
    EXPECT_TRUE(f.net->consents().empty());
    f.Real(0.4f);  // the second retry at 10 s
    // One initialisation sends nine partner settings, as in the consent test; a doubled one would
    // send more.
    EXPECT_EQ(f.net->consents().size(), 9u) << "initialised once";
    f.Real(1);
    EXPECT_TRUE(f.ads().initialized);
    EXPECT_FALSE(f.ads().initializedCalled);
}
