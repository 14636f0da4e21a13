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
