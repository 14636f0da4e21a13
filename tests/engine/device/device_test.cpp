/*
 * Checks the Device service against a headless platform whose fields the tests set and read
 * directly, and the settings store against a storage that can be told to fail. Device calls go in
 * at the top, and the platform's fields show what reached the machine. The store tests follow
 * values from memory to storage and back, through failed loads and saves.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/device/Device.h"
#include "engine/device/HeadlessDevicePlatform.h"
#include "engine/device/SettingsStore.h"
#include "engine/input/Input.h"

using namespace clover;

namespace {
// The cast is unchecked: it holds only while the test world's Device runs on the headless
// platform.
HeadlessDevicePlatform& Platform(Device& d) {
    return static_cast<HeadlessDevicePlatform&>(d.platform());
}
}  // namespace

TEST(Device, NetworkOverrideReplacesWhatTheMachineSays) {
    test::TestWorld w;
    Device& d = *w->GetService<Device>();
    Platform(d).reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    EXPECT_EQ(d.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    d.OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(d.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(d.IsReachable());
    d.OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(d.internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // An empty override hands the answer back to the platform. The platform is then set to a value
    // other than the last override, so a leftover override would show.
    d.OverrideReachability(std::nullopt);
    Platform(d).reachability = NetworkReachability::NotReachable;
    EXPECT_EQ(d.internetReachability(), NetworkReachability::NotReachable);
}

TEST(Device, OpensOnlyWebAndStoreLinks) {
    test::TestWorld w;
    Device& d = *w->GetService<Device>();
    struct Case {
        const char* url;
        bool opens;
    };
    // A known scheme is not enough: the address must also have something after the slashes and
    // hold no blanks or shell characters. A store link with an empty id still opens.
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.farm", true},
        {"http://example.com/", true},
        {"market://details?id=com.example.farm", true},
        {"market://details?id=", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/$(reboot)\"", false},
        {"https://", false},
        {"", false},
        {"xdg-open https://example.com", false},
    };
    int opened = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(d.OpenURL(c.url), c.opens) << c.url;
        opened += c.opens;
    }
    // Four cases open, so the platform must have seen exactly four addresses; a refused one never
    // gets that far.
    EXPECT_EQ(static_cast<int>(Platform(d).opened.size()), opened);
    EXPECT_TRUE(w.Logged(
        "device: refused to open \"file:///etc/passwd\": only http, https and store links open"));
}

TEST(Device, VibrationShakesThePictureWhenNothingRumbles) {
    test::TestWorld w;
    Device& d = *w->GetService<Device>();
    int shakes = 0;
    d.onVisibleShake = [&] { ++shakes; };
    d.Vibrate();
    // The platform is asked to rumble even when it cannot, and the visible shake steps in only
    // then. Both calls count as vibrations.
    EXPECT_EQ(Platform(d).rumbles, 1);
    EXPECT_EQ(shakes, 1);
    Platform(d).canRumble = true;
    d.Vibrate();
    EXPECT_EQ(shakes, 1);
    EXPECT_EQ(d.vibrations(), 2);
}

TEST(Device, QuitScreenSleepAndMultiTouch) {
    test::TestWorld w;
    Device& d = *w->GetService<Device>();
    EXPECT_FALSE(d.quitRequested());
    d.Quit();
    EXPECT_TRUE(d.quitRequested());
    d.SetScreenSleep(false);
    EXPECT_FALSE(Platform(d).screenSleepAllowed);
    d.SetMultiTouch(false);
    EXPECT_FALSE(d.multiTouch());
    EXPECT_FALSE(w->GetService<Input>()->multiTouch());  // only the first finger counts now
}

namespace {
// Storage that keeps its values in memory and fails when told to.
class FlakyStorage : public SettingsStorage {
  public:
    SettingsValues saved;
    bool failLoad = false, failSave = false;
    // Counts attempts, failed ones included, because Save adds to it before it looks at failSave.
    int saves = 0;
    bool Load(SettingsValues& out, std::string& error) override {
        if (failLoad) {
            error = "cannot read the flaky store";
            return false;
        }
        // Reached only on success; a failed load leaves the caller's values untouched.
        out = saved;
        return true;
    }
    bool Save(const SettingsValues& v, std::string& error) override {
        ++saves;
        if (failSave) {
            error = "cannot write the flaky store";
            return false;
        }
        saved = v;
        return true;
    }
    std::string Describe() const override { return "flaky"; }
};
}  // namespace

TEST(SettingsStore, KeepsValuesInMemoryWhenSavingFails) {
    test::TestWorld w;
    auto storage = std::make_unique<FlakyStorage>();
    // Taken before the move below, which leaves the unique_ptr null. The store owns the object
    // from then on, so this reference is good only while the store lives.
    FlakyStorage& s = *storage;
    s.saved = {{"ConsentSet", 1}};
    SettingsStore store(w->log(), std::move(storage));
    EXPECT_EQ(store.GetInt("ConsentSet"), 1);
    EXPECT_FALSE(store.HasKey("Other"));
    EXPECT_EQ(store.GetInt("Other", 7), 7);

    s.failSave = true;
    store.SetInt("ConsentSet", 0);
    EXPECT_FALSE(store.Save());
    // The second failure in a row must still return false, though it adds no log line.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("ConsentSet"), 0);
    int lines = 0;
    // Each match adds 1, as the comparison yields a bool. The storage's error text and its
    // description both contain "flaky".
    for (const auto& l : w->log().Captured()) lines += l.text.find("flaky") != std::string::npos;
    EXPECT_EQ(lines, 1);  // one line for a run of failures, not one per save

    s.failSave = false;
    store.OnSceneUnloading();  // a scene change saves what is unsaved
    // The failed saves left the change marked as unsaved, so the scene change writes the 0 that
    // was set earlier.
    EXPECT_EQ(s.saved.at("ConsentSet"), 0);
    int before = s.saves;
    store.OnSceneUnloading();
    EXPECT_EQ(s.saves, before);  // nothing new: no write
}

TEST(SettingsStore, AFailedLoadStartsEmptyWithAnErrorLine) {
    test::TestWorld w;
    auto storage = std::make_unique<FlakyStorage>();
    storage->saved = {{"ConsentSet", 1}};
    storage->failLoad = true;
    SettingsStore store(w->log(), std::move(storage));
    // The storage does hold ConsentSet, but since the load failed none of it may show up.
    EXPECT_FALSE(store.HasKey("ConsentSet"));
    EXPECT_TRUE(w.Logged("settings: cannot read the flaky store"));
}
