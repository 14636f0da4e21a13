// The route between scenes: the splash, the loading screen's bar, its two variants, the sounds it
// stops, and the scene index it keeps.

#include <gtest/gtest.h>

#include "ShellWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "shell/LoadScene.h"
#include "shell/LoadingScene.h"

using namespace clover;
using namespace clover::test;

// Each expected change is bracketed by a check just before and one just after. The splash is still
// up at 2.9 s and gone at 3.1 s; 3.8 s later the loading screen still shows, and 0.3 s after that
// the menu does.
TEST(LoadingScene, TheSplashLoadsTheLoadingScreenAfter3sAndItOpensTheMenu4sLater) {
    ShellWorld s;
    s.Open("splash");
    s.w.Seconds(2.9f);
    EXPECT_EQ(s.scene(), "splash");
    s.w.Seconds(0.2f);
    EXPECT_EQ(s.scene(), "loading");
    EXPECT_EQ(s.w->buildIndex(), 1);
    s.w.Seconds(3.8f);
    EXPECT_EQ(s.scene(), "loading");
    s.w.Seconds(0.3f);
    EXPECT_EQ(s.scene(), "menu");
    EXPECT_EQ(s.w->buildIndex(), 0);
    EXPECT_NE(MobAdsNetwork::Instance(s.w.world()), nullptr) << "the services came with the splash";
    EXPECT_EQ(s.w.Errors(), 0);
}

TEST(LoadingScene, TheBarFillsLinearlyInTwoHalvesWithTheInterstitialAskedForAtHalf) {
    ShellWorld s;
    s.Open("splash");
    s.ads().InitializeAds();
    // The simulated network answers after 0.1 s, so one second is ample. The interstitial has to
    // be loaded before the loading screen opens, or there would be nothing to show at half.
    s.w.Seconds(1);  // initialised; the first interstitial is loaded
    ASSERT_TRUE(s.ads().interstitial() && s.ads().interstitial()->IsLoaded());
    // The target is written straight into the world's scene index because this test skips the menu
    // and its play button. It must be set before the loading scene opens.
    LoadingScene::sceneInd(s.w.world()) = 2;
    s.Open("loading");
    Image& bar = s.ImageAt("Canvas/Bar/Fill");
    EXPECT_NEAR(bar.fillAmount, 0, 0.01f);
    struct Mark {
        float at;  // seconds since the loading screen started
        float fill;
    };
    // Open has already run one frame of the loading scene, so the clock starts at 1/60 s and not
    // at zero. The first wait is therefore 1 - 1/60 s, and the second is 1.95 - 1 = 0.95 s.
    float elapsed = 1.0f / 60;
    // The bar gains a quarter each second: 1 s gives 0.25 and 1.95 s gives 1.95 / 4 = 0.4875, just
    // short of the half where the interstitial is due.
    for (Mark m : {Mark{1, 0.25f}, Mark{1.95f, 0.4875f}}) {
        s.w.Seconds(m.at - elapsed);
        elapsed = m.at;
        EXPECT_NEAR(bar.fillAmount, m.fill, 0.01f) << "at " << m.at << " s";
    }
    EXPECT_EQ(s.net->card(), nullptr) << "no interstitial before half";
    // This step crosses half: 2.05 s in, the bar stands at 2.05 / 4 = 0.5125.
    s.w.Seconds(0.1f);
    EXPECT_NEAR(bar.fillAmount, 0.5125f, 0.01f);
    ASSERT_NE(s.net->card(), nullptr) << "the interstitial shows at half";
    EXPECT_EQ(s.net->card()->format, AdFormat::Interstitial);
    // The card is closed by hand, as a player would do it, before the second half of the bar is
    // measured.
    s.net->CloseCard();
    s.w.Seconds(1);
    EXPECT_NEAR(bar.fillAmount, 0.75f, 0.01f);
    s.w.Seconds(0.9f);
    EXPECT_EQ(s.scene(), "loading");
    EXPECT_NEAR(bar.fillAmount, 0.975f, 0.01f);
    s.w.Seconds(0.2f);
    EXPECT_EQ(s.scene(), "busstop");
    EXPECT_TRUE(s.w.Logged("Scene Index  : 2"));
}

TEST(LoadingScene, TheVariantFollowsTheReachability) {
    struct Case {
        NetworkReachability network;
        bool withAd;
    };
    // Carrier data and local network both count as online and show the ad variant; only
    // NotReachable picks the plain one. Each case gets its own world, so no state carries over.
    for (Case c : {Case{NetworkReachability::NotReachable, false},
                   Case{NetworkReachability::ReachableViaCarrierDataNetwork, true},
                   Case{NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
        SCOPED_TRACE(NetworkReachabilityName(c.network));
        ShellWorld s(c.network);
        s.Open("splash");
        s.Open("loading");
        // Exactly one of the two variants is active, so both objects are checked against the same
        // flag.
        EXPECT_EQ(s.w.Obj("Canvas/LoadingAd").activeSelf(), c.withAd);
        EXPECT_EQ(s.w.Obj("Canvas/Loading").activeSelf(), !c.withAd);
        s.w.Seconds(4.1f);
        EXPECT_EQ(s.scene(), "menu") << "offline or not, the switch goes on";
    }
}

TEST(LoadingScene, LoopingSoundsStopButTheMusicPlaysOnAndThePropellerTurns) {
    ShellWorld s;
    s.Open("splash");
    s.audio().Play("Belt");
    s.w.Frames(2);
    ASSERT_TRUE(s.Playing("Belt"));
    ASSERT_TRUE(s.Playing("Music"));
    LoadingScene::sceneInd(s.w.world()) = 2;  // the bus stop: no propeller of its own
    s.Open("loading");
    EXPECT_FALSE(s.Playing("Belt"));
    EXPECT_TRUE(s.Playing("Music"));
    EXPECT_TRUE(s.Playing("PropellerWings"));
    Transform& fan = s.w.Obj("Canvas/Propeller").transform();
    // The angle is compared with a reading taken here, so the frame that Open already ran does not
    // count. Three frames at -5 degrees give -15.
    float before = fan.localRotationZ();
    s.w.Frames(3);
    EXPECT_NEAR(fan.localRotationZ() - before, -15, 1e-3) << "-5 degrees a frame";
    s.w.Seconds(4.1f);
    EXPECT_EQ(s.scene(), "busstop");
    EXPECT_FALSE(s.Playing("PropellerWings"));
    EXPECT_TRUE(s.Playing("Music"));
}

// The button that led to the loading screen is heard to its end; a loop, and a sound from longer
// ago, stop at once.
TEST(LoadingScene, TheSoundOfThePressThatLedHereIsHeardToItsEnd) {
    ShellWorld s;
    s.Open("splash");
    s.audio().Play("Tractor");          // looping
    // At the change this sound still has about 0.8 s to run, so its silence after the load means
    // that it was stopped, not that it had ended.
    s.audio().PlaySingleShot("Happy");  // 1.4 s, started 0.6 s before the change
    s.w.Seconds(0.6f);
    s.audio().Play("PlayBtn");  // 0.5 s, played once, as the menu's play button does
    s.w.Frames(1);
    LoadingScene::sceneInd(s.w.world()) = 2;
    s.Open("loading");
    EXPECT_FALSE(s.Playing("Tractor"));
    EXPECT_FALSE(s.Playing("Happy")) << "started 0.6 s ago: stopped like everything else";
    EXPECT_TRUE(s.Playing("PlayBtn")) << "just pressed: it plays on";
    // PlayBtn has already played for two frames, so another 0.5 s takes it past its 0.5 s length.
    s.w.Seconds(0.5f);
    EXPECT_FALSE(s.Playing("PlayBtn")) << "and ends by itself";
}

TEST(LoadingScene, TheTargetIsKeptForALaterPassWithoutANewOne) {
    ShellWorld s;
    s.Open("splash");
    s.Open("busstop");
    // Sets the target and asks for the loading screen. The log line is there at once, but the
    // scene changes only with the next frame.
    s.w.Obj("Canvas/HomeButton").GetComponent<LoadScene>()->LoadingScreenActivate(6);
    EXPECT_TRUE(s.w.Logged("Setting Ind : 6"));
    s.w.Frames(1);
    EXPECT_EQ(s.scene(), "loading");
    s.w.Seconds(4.1f);
    EXPECT_EQ(s.scene(), "house");
    s.w->RequestScene(LoadingScene::kBuildIndex);  // a second pass, no new target
    s.w.Seconds(4.2f);
    EXPECT_EQ(s.scene(), "house");
    EXPECT_EQ(LoadingScene::sceneInd(s.w.world()), 6);
    // One click request in the whole test, although the loading screen was passed twice: the pass
    // started by RequestScene adds none.
    EXPECT_EQ(s.w->GetService<AudioSystem>()->CountRequests("Play", "Clicked"), 1);
}

TEST(LoadScene, LoadNewSceneGoesStraightThereAndAnEmptyNameDoesNothing) {
    ShellWorld s;
    s.Open("busstop");
    LoadScene& control = *s.w.Obj("Canvas/HomeButton").GetComponent<LoadScene>();
    // The empty name gets two frames, one more than the real change below needs, so a late scene
    // change would still be caught.
    control.LoadNewScene("");
    s.w.Frames(2);
    EXPECT_EQ(s.scene(), "busstop");
    control.LoadNewScene("menu");
    // After a single frame the menu is already open, so this route does not pass through the
    // loading screen.
    s.w.Frames(1);
    EXPECT_EQ(s.scene(), "menu");
}
