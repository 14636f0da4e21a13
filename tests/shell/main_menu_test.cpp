// The main menu on its real scene: the start steps, the three switches, the panels and the back
// key, play, and the parents' gate in front of the store link.

#include <gtest/gtest.h>

#include <array>

#include "ShellWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/SettingsStore.h"
#include "engine/ui/Button.h"
#include "shell/LoadingScene.h"
#include "shell/MainMenu.h"
#include "shell/ParentsGate.h"

using namespace clover;
using namespace clover::test;

namespace {

// Opens the splash first, because the services come with it, and then the menu, so a test begins
// with the menu already started. It inherits the local-network reachability and the 0.1 s ad
// latency of ShellWorld's defaults.
struct MenuFixture : ShellWorld {
    explicit MenuFixture(std::optional<int> storedConsent = std::nullopt) {
        // The value has to be stored before the menu opens, since the menu's start writes the same
        // key. Without an argument the key is left untouched.
        if (storedConsent) w->GetService<SettingsStore>()->SetInt("ConsentSet", *storedConsent);
        Open("splash");
        Open("menu");
    }
    MainMenu& menu() { return *w.Obj("Menu").GetComponent<MainMenu>(); }
    std::string Sprite(std::string_view path) { return ImageAt(path).sprite.name; }
    // Looks at the whole parent chain, so a panel under a hidden parent counts as closed even if
    // its own flag is set.
    bool Active(std::string_view path) { return w.Obj(path).activeInHierarchy(); }
    // The key press is only queued on the pointer; the frame lets the menu react before the test
    // looks at the panels.
    void Back() {
        pointer->Back();
        w.Frames(1);
    }
    // World position, which is the space the scripted pointer's Press, Move and Release are given
    // here.
    Vec2 At(std::string_view path) { return w.Obj(path).transform().position().xy(); }
};

const char* kSwitches = "Canvas/SettingPanel/Box/";

}  // namespace

TEST(MainMenu, StartKeepsTheScreenAwakeGrantsConsentAndStartsTheAdsOnce) {
    MenuFixture f(0);
    EXPECT_FALSE(f.device().screenSleep());
    EXPECT_FALSE(f.device().multiTouch());
    EXPECT_EQ(f.w->GetService<SettingsStore>()->GetInt("ConsentSet"), 1)
        << "also over another value";
    EXPECT_TRUE(f.Playing("PropellerWings"));
    // Half a second outlasts the network's 0.1 s latency, so initialisation has finished by the
    // checks below.
    f.w.Seconds(0.5f);
    EXPECT_TRUE(f.ads().initialized);
    // This count is the baseline for the second visit: a menu that started the ads again would
    // make it grow. It is asserted because the next line reads the first entry.
    ASSERT_EQ(f.net->consents().size(), 9u);
    EXPECT_EQ(f.net->consents()[0].value, "false") << "a child cannot consent, stored 1 or not";

    f.Open("menu");  // a second visit: already initialised, nothing is handed over again
    f.w.Seconds(0.5f);
    EXPECT_EQ(f.net->consents().size(), 9u);
}

TEST(MainMenu, TheSwitchesShowAndChangeTheSoundServiceState) {
    MenuFixture f;
    EXPECT_EQ(f.Sprite(std::string(kSwitches) + "MusicBtn"), "MusicOn");
    EXPECT_EQ(f.Sprite(std::string(kSwitches) + "SoundBtn"), "SoundOn");
    EXPECT_EQ(f.Sprite(std::string(kSwitches) + "VibrateBtn"), "VibrateOn");
    AudioSystem& sound = *f.w->GetService<AudioSystem>();

    f.audio().Play("Belt");
    f.menu().SoundMusicBtnClicked(2);  // effects off: the running effect stops, the music plays on
    // The switch flips its state before it asks for the click sound. That is why the press that
    // mutes is silent and the press that unmutes is heard.
    EXPECT_TRUE(f.audio().isSoundMute);
    EXPECT_FALSE(f.Playing("Belt"));
    EXPECT_TRUE(f.Playing("Music"));
    EXPECT_EQ(f.Sprite(std::string(kSwitches) + "SoundBtn"), "SoundOff");
    EXPECT_EQ(sound.CountRequests("PlaySingleShot", "Clicked"), 0)
        << "the click after muting is silent";
    f.menu().SoundMusicBtnClicked(1);  // the music switch still works
    EXPECT_FALSE(f.Playing("Music"));
    EXPECT_EQ(f.Sprite(std::string(kSwitches) + "MusicBtn"), "MusicOff");
    f.menu().SoundMusicBtnClicked(2);
    EXPECT_FALSE(f.audio().isSoundMute);
    // Three presses have been made by now, yet only one click is counted. The music press in
    // between came while effects were muted, so it was silent too.
    EXPECT_EQ(sound.CountRequests("PlaySingleShot", "Clicked"), 1) << "after unmuting it is heard";
    f.menu().SoundMusicBtnClicked(1);
    EXPECT_TRUE(f.Playing("Music"));

    f.menu().SoundMusicBtnClicked(3);  // off: no vibration
    EXPECT_FALSE(f.audio().canVibrate);
    EXPECT_EQ(f.Sprite(std::string(kSwitches) + "VibrateBtn"), "VibrateOff");
    // The vibration switch follows the same order: turning it off gives no sample, and turning it
    // on gives one.
    EXPECT_EQ(f.device().vibrations(), 0);
    f.menu().SoundMusicBtnClicked(3);  // on: one sample vibration
    EXPECT_TRUE(f.audio().canVibrate);
    EXPECT_EQ(f.device().vibrations(), 1);

    // The state is changed on the service behind the menu's back. The pictures can therefore only
    // be right if the menu reads the service when it opens and does not rely on its own last
    // press.
    f.audio().BgController(false);
    f.audio().isSoundMute = true;
    f.Open("menu");  // the menu redraws the switches from the service
    EXPECT_EQ(f.Sprite(std::string(kSwitches) + "MusicBtn"), "MusicOff");
    EXPECT_EQ(f.Sprite(std::string(kSwitches) + "SoundBtn"), "SoundOff");
}

TEST(MainMenu, TheBackKeyOpensAndClosesTheExitPanelAndClosesSettings) {
    MenuFixture f;
    f.Back();
    ASSERT_TRUE(f.Active("Canvas/ExitPanel"));
    // The flag belongs to the world and tells the back key whether to close a panel or to open the
    // exit panel.
    EXPECT_TRUE(MainMenu::isActivePanel(f.w.world()));
    Transform& box = f.w.Obj("Canvas/ExitPanel/Box").transform();
    EXPECT_LT(box.localScale().y, 0.2f) << "the box pops open from a flat line";
    // The pop is over within 0.6 s, and the box must end at its full height.
    f.w.Seconds(0.6f);
    EXPECT_NEAR(box.localScale().y, 1, 1e-3);
    f.Back();
    EXPECT_FALSE(f.Active("Canvas/ExitPanel"));
    EXPECT_FALSE(MainMenu::isActivePanel(f.w.world()));

    f.menu().SettingBtnClicked();
    EXPECT_TRUE(f.Active("Canvas/SettingPanel"));
    f.Back();
    EXPECT_FALSE(f.Active("Canvas/SettingPanel"));
    EXPECT_FALSE(f.Active("Canvas/ExitPanel")) << "back closed the settings, it opened nothing";

    f.menu().PolicyBtnClicked();
    ASSERT_TRUE(f.Active("Canvas/PrivacyPanel"));
    f.Back();
    EXPECT_TRUE(f.Active("Canvas/PrivacyPanel")) << "back is ignored while the policy shows";
    EXPECT_FALSE(f.Active("Canvas/ExitPanel"));
    // The policy panel ignores the back key, so it is closed through its own button.
    f.w.Obj("Canvas/PrivacyPanel/Box/CloseBtn").GetComponent<Button>()->Click();
    EXPECT_FALSE(f.Active("Canvas/PrivacyPanel"));

    // The settings are left open on purpose, so that the flag is still true when the menu scene is
    // loaded again.
    f.menu().SettingBtnClicked();
    f.Open("menu");
    EXPECT_TRUE(MainMenu::isActivePanel(f.w.world())) << "kept across menu visits";
    f.Back();  // so back closes (the panels start closed) instead of opening the exit panel
    EXPECT_FALSE(f.Active("Canvas/ExitPanel"));
    f.menu().ExitYesBtn();
    EXPECT_TRUE(f.device().quitRequested());
}

TEST(MainMenu, PlayGoesThroughTheLoadingScreenToBuildIndexTwo) {
    MenuFixture f;
    // A different target is planted first, so the 2 checked below must come from the button and
    // cannot be a leftover or a default.
    LoadingScene::sceneInd(f.w.world()) = 6;
    f.w.Obj("Canvas/PlayBtn").GetComponent<Button>()->Click();
    EXPECT_EQ(LoadingScene::sceneInd(f.w.world()), 2);
    f.w.Frames(1);
    EXPECT_EQ(f.scene(), "loading");
    EXPECT_EQ(f.w->GetService<AudioSystem>()->CountRequests("Play", "PlayBtn"), 1);
    f.w.Seconds(4.1f);
    EXPECT_EQ(f.scene(), "busstop");
}

TEST(ParentsGate, TheStoreLinkOpensOnlyAfterSlidingFromTheHandAndHoldingOnTheRing) {
    MenuFixture f;
    f.menu().RateBtnClicked();
    ASSERT_TRUE(f.Active("Canvas/ParentsGate"));
    EXPECT_TRUE(f.device().openedUrls().empty());
    // Both points are read while the gate is open and are reused for all three attempts.
    Vec2 hand = f.At("Canvas/ParentsGate/Hand"), ring = f.At("Canvas/ParentsGate/Ring");

    // A press straight on the ring (a child's tap) does nothing, however long.
    f.pointer->Press(ring);
    // This is longer than the 3.1 s hold that succeeds further down, so the attempt fails because
    // of where the press began and not because it was too short.
    f.w.Seconds(3.5f);
    f.pointer->Release(ring);
    f.w.Frames(1);
    EXPECT_TRUE(f.device().openedUrls().empty());
    // Slide over and lift too early: starts over.
    f.pointer->Press(hand);
    // The frame between press and move lets the gate see the finger go down on the hand. Without
    // it the pointer would already be on the ring at the first look.
    f.w.Frames(1);
    f.pointer->Move(ring);
    // Two seconds on the ring are not enough, while 3.1 s are, so the lift below comes before the
    // hold is complete.
    f.w.Seconds(2);
    f.pointer->Release(ring);
    f.w.Frames(1);
    EXPECT_TRUE(f.device().openedUrls().empty());
    // Lifting early empties the progress ring, so the next attempt cannot build on these two
    // seconds.
    EXPECT_NEAR(f.ImageAt("Canvas/ParentsGate/Ring/Progress").fillAmount, 0, 1e-6);
    // The whole gesture.
    f.pointer->Press(hand);
    f.w.Frames(1);
    f.pointer->Move(ring);
    // The finger is still down during the checks that follow: the hold itself opens the link and
    // closes the gate, and no release is needed.
    f.w.Seconds(3.1f);
    EXPECT_EQ(f.device().openedUrls(), (std::vector<std::string>{f.menu().StoreLink()}));
    EXPECT_EQ(f.menu().StoreLink(),
              "https://play.google.com/store/apps/details?id=com.cloverfarm.pretendplay");
    EXPECT_FALSE(f.Active("Canvas/ParentsGate"));
    f.pointer->Release(ring);

    f.menu().RateBtnClicked();
    f.Back();  // back leaves the gate, and only the gate
    EXPECT_FALSE(f.Active("Canvas/ParentsGate"));
    EXPECT_FALSE(f.Active("Canvas/ExitPanel"));
    // Still the one link from the finished gesture, so leaving the gate with the back key opened
    // nothing.
    EXPECT_EQ(f.device().openedUrls().size(), 1u);
}

// A toddler finds the play button: big, in the middle and breathing; the grown-ups' buttons are
// small (a finger still fits: 96 or more), faded and in the far corner.
TEST(MainMenu, PlayIsTheOneBigBreathingTargetAndTheGrownUpsButtonsAreSmallInTheCorner) {
    MenuFixture f;
    // Takes the vertical distance between the first two world corners and multiplies it by 100,
    // because the canvas is drawn at 100 units per world unit. A corner distance of 0.96 gives 96.
    auto height = [&](std::string_view path) {
        std::array<Vec2, 4> c = f.ImageAt(path).WorldCorners();
        return (c[1].y - c[0].y) * 100;  // canvas units
    };
    const float play = height("Canvas/PlayBtn");
    float smallest = 1e9f, biggest = 0;
    std::vector<float> scales;
    // Forty frames are about two thirds of a second, long enough for the scale to vary by more
    // than the 0.04 asked for below.
    for (int i = 0; i < 40; ++i) {
        f.w.Frames(1);
        scales.push_back(f.w.Obj("Canvas/PlayBtn").transform().localScale().x);
    }
    for (float s : scales) smallest = std::min(smallest, s), biggest = std::max(biggest, s);
    EXPECT_GT(biggest - smallest, 0.04f) << "the play button breathes";
    // Positions are in world units from the origin, so this allows the button to lie up to 100
    // canvas units off centre.
    EXPECT_LT(f.At("Canvas/PlayBtn").Length(), 1.0f) << "in the middle";
    for (const char* b : {"Canvas/SettingBtn", "Canvas/RateBtn", "Canvas/PolicyBtn"}) {
        SCOPED_TRACE(b);
        EXPECT_GE(height(b), 96);
        // Together with the lower bound above, this forces the play button to be at least 288
        // units high.
        EXPECT_LE(height(b), play / 3);
        EXPECT_LT(f.ImageAt(b).color.a, 1.0f) << "faded";
        EXPECT_GT(f.At(b).x, 5.0f) << "on the right";
        EXPECT_GT(f.At(b).y, 3.0f) << "at the top";
    }
}
