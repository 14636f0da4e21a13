#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/ads/AdClient.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"

using namespace clover;

TEST(AdClient, RunsTheNetworkOnRealTimeAndClosesTheCardFromThePointer) {
    test::TestWorld w;
    AdClient& ads = *w->GetService<AdClient>();
    EXPECT_STREQ(ads.network().name(), "none");  // the default: no ads
    ads.SetNetwork(std::make_unique<SimulatedAdNetwork>(SimulatedAdConfig{.latency = 0.5}));
    w->time().SetTimeScale(0);  // ads answer on real time, paused game or not

    auto ad = ads.network().CreateInterstitial("unit");
    bool closed = false;
    ad->onAdClosed = [&] { closed = true; };
    ad->LoadAd(AdRequest{});
    w.Frames(28);
    EXPECT_FALSE(ad->IsLoaded());
    w.Frames(4);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    ASSERT_NE(ads.network().card(), nullptr);

    auto& pointer = w->GetService<Input>()->UseSource<ScriptedPointer>();
    pointer.PressScreen({200, 900});  // not the close button: the card stays
    pointer.ReleaseScreen({200, 900});
    w.Frames(2);
    EXPECT_NE(ads.network().card(), nullptr);
    const ScreenRect b = SimulatedAdNetwork::kCloseButton;
    pointer.PressScreen({b.x + b.w / 2, b.y + b.h / 2});
    pointer.ReleaseScreen({b.x + b.w / 2, b.y + b.h / 2});
    w.Frames(1);
    EXPECT_EQ(ads.network().card(), nullptr);
    w.Frames(1);
    EXPECT_TRUE(closed);
}

// While a full-screen card shows, the game under it sees no press, no drag and no back key; a press
// held from before the card still lifts; the back key closes the card.
TEST(AdClient, TheCardTakesThePointerAndTheBackKeyFromTheGame) {
    test::TestWorld w;
    AdClient& ads = *w->GetService<AdClient>();
    ads.SetNetwork(std::make_unique<SimulatedAdNetwork>(SimulatedAdConfig{.latency = 0}));
    Input& input = *w->GetService<Input>();
    auto& pointer = input.UseSource<ScriptedPointer>();
    auto ad = ads.network().CreateInterstitial("unit");
    ad->LoadAd(AdRequest{});
    w.Frames(1);

    pointer.PressScreen({300, 300});  // held from before the card
    w.Frames(1);
    ASSERT_TRUE(input.held());
    ad->Show();
    ASSERT_NE(ads.network().card(), nullptr);
    pointer.MoveScreen({500, 500});
    w.Frames(1);
    EXPECT_EQ(input.screenPosition(), (Vec2{300, 300})) << "no drag under the card";
    pointer.ReleaseScreen({500, 500});
    w.Frames(1);
    EXPECT_FALSE(input.held()) << "the earlier press lifts";

    pointer.PressScreen({400, 600});
    w.Frames(1);
    EXPECT_FALSE(input.wentDown());
    EXPECT_FALSE(input.held());
    pointer.ReleaseScreen({400, 600});
    pointer.Back();
    w.Frames(1);
    EXPECT_FALSE(input.backWentDown()) << "the card takes the back key";
    EXPECT_EQ(ads.network().card(), nullptr) << "and closes";
    pointer.Back();
    w.Frames(1);
    EXPECT_TRUE(input.backWentDown()) << "the game has the key again";
}

// On a 4:3 screen the close button keeps its size and its margin from the top right corner, and
// only where it is drawn does a press close the card.
TEST(AdClient, TheCloseButtonIsWhereItIsDrawnOnEveryShape) {
    test::TestWorld w;
    AdClient& ads = *w->GetService<AdClient>();
    ads.SetNetwork(std::make_unique<SimulatedAdNetwork>(SimulatedAdConfig{.latency = 0}));
    Input& input = *w->GetService<Input>();
    input.SetScreenSize({1024, 768});
    auto& pointer = input.UseSource<ScriptedPointer>();
    auto ad = ads.network().CreateInterstitial("unit");
    ad->LoadAd(AdRequest{});
    w.Frames(1);
    ad->Show();
    const ScreenRect drawn =
        AdClient::CloseButtonOnScreen(SimulatedAdNetwork::kCloseButton, {1024, 768});
    EXPECT_NEAR(drawn.w, drawn.h, 1e-3f) << "round";
    EXPECT_NEAR(1024 - (drawn.x + drawn.w), 40 * 768 / 1080.0f, 0.01f);
    pointer.PressScreen({1000, 71});  // right of the drawn button (inside its stretched place)
    pointer.ReleaseScreen({1000, 71});
    w.Frames(1);
    EXPECT_NE(ads.network().card(), nullptr);
    pointer.PressScreen({930, 71});  // on the drawn button
    pointer.ReleaseScreen({930, 71});
    w.Frames(1);
    EXPECT_EQ(ads.network().card(), nullptr);
}
