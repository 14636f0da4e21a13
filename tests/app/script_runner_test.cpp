/*
 * Plays short scripts against a real World and compares the exact order of what they do. FakeHost
 * turns pointer, key, screenshot and frame calls into lines of one log, and its Frame also moves
 * the world on. Play ties the steps together: it parses the text, runs it through a ScriptRunner
 * and returns the error text for the test to check. Frame counts are taken from the same log, so
 * they always agree with the recorded order.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "app/ScriptRunner.h"

using namespace clover;

namespace {

// Records what a script does to the game, frame by frame.
class FakeHost : public ScriptHost {
  public:
    explicit FakeHost(World& w) : world_(w) {}
    World& world() override { return world_; }
    // The fixed step of 1/60 second is what makes a wait of 0.5 come out as 30 frames.
    void Frame() override {
        world_.Frame(1.0f / 60.0f);
        log.push_back("frame");
    }
    void PointerDown(Vec2 p) override { log.push_back(fmt::format("down {} {}", p.x, p.y)); }
    void PointerMove(Vec2 p) override { log.push_back(fmt::format("move {} {}", p.x, p.y)); }
    void PointerUp(Vec2 p) override { log.push_back(fmt::format("up {} {}", p.x, p.y)); }
    void BackKey() override { log.push_back("back"); }
    bool Screenshot(const std::filesystem::path& f, std::string&) override {
        log.push_back("shot " + f.string());
        return true;
    }
    // Refuses each dump, so a test can see how the host's own error text reaches the script's
    // error.
    bool Dump(const std::filesystem::path& f, std::string& error) override {
        error = "cannot write " + f.string();
        return false;
    }
    // A negative stopAfter never stops the script. Otherwise the script is told to stop once that
    // many frames are in the log.
    bool Stopped() override { return stopAfter >= 0 && Frames() >= stopAfter; }
    std::filesystem::path OutputFolder() const override { return "out"; }
    int Frames() const { return static_cast<int>(std::count(log.begin(), log.end(), "frame")); }

    World& world_;
    std::vector<std::string> log;
    int stopAfter = -1;
};

// "B c" sits at 1 inside a parent at 10, so its world position is (11, 0), and its space forces
// scripts to quote the path.
const char* kScene = R"({"objects": [
    {"name": "A", "position": [1, 2]},
    {"name": "Box", "position": [10, 0], "children": [{"name": "B c", "position": [1, 0]}]}]})";

// A failed parse is recorded but does not end the function, since the fatal ASSERT macros cannot
// be used where a value is returned.
std::string Play(FakeHost& host, const std::string& text, bool expectOk = true) {
    Script s;
    std::string error;
    EXPECT_TRUE(Script::Parse(text, "t.script", s, error)) << error;
    ScriptRunner runner(host);
    bool ok = runner.Run(s, error);
    EXPECT_EQ(ok, expectOk) << error;
    return error;
}

}  // namespace

TEST(ScriptRunner, DragGlidesOverTenFramesBetweenWorldPositions) {
    test::TestWorld w(kScene);
    FakeHost host(w.world());
    Play(host, "drag \"A\" \"Box/B c\"\n");
    std::vector<std::string> expected = {"down 1 2", "frame"};
    for (int i = 1; i <= 10; ++i) {
        // From (1, 2) to (11, 0) in tenths: step 5 gives "move 6 1". The log holds text, so the
        // runner's float results must print exactly as these do.
        expected.push_back(fmt::format("move {} {}", 1 + 10.0f * i / 10, 2 - 2.0f * i / 10));
        expected.push_back("frame");
    }
    expected.push_back("up 11 0");
    expected.push_back("frame");
    EXPECT_EQ(host.log, expected);
}

TEST(ScriptRunner, PointerKeyAndFrameCommands) {
    test::TestWorld w(kScene);
    FakeHost host(w.world());
    Play(host,
         "tap A\npress 3 4\nmove 5 6\nrelease\nkey back\nframes 2\nwait 0.5\nscreenshot s.png\n");
    // Twelve entries cover the commands up to the key: four for the tap and two each for press,
    // move, release and back. The release names no position and goes up where the last move ended.
    std::vector<std::string> head(host.log.begin(), host.log.begin() + 12);
    EXPECT_EQ(head,
              (std::vector<std::string>{"down 1 2", "frame", "up 1 2", "frame", "down 3 4", "frame",
                                        "move 5 6", "frame", "up 5 6", "frame", "back", "frame"}));
    // 6 frames from the pointer and key commands, 2 from `frames 2` and 30 from half a second at
    // 60 frames a second.
    EXPECT_EQ(host.Frames(), 6 + 2 + 30);
    EXPECT_EQ(host.log.back(), "shot out/s.png");
}

TEST(ScriptRunner, FaultsNameTheLine) {
    test::TestWorld w(kScene);
    FakeHost host(w.world());
    // rfind with start 0 gives 0 only if the text begins with the prefix, so anything may follow
    // it.
    EXPECT_EQ(Play(host, "frames 1\ntap \"Box/Nothing\"\n", false)
                  .rfind("t.script:2: no object \"Box/Nothing\"", 0),
              0u);
    EXPECT_EQ(Play(host, "\ndrag A \"Gone\"\n", false).rfind("t.script:2: no object \"Gone\"", 0),
              0u);
    EXPECT_EQ(Play(host, "scene 99\n", false).rfind("t.script:1: no scene at build index 99", 0),
              0u);
    // Joining an absolute path to the output folder replaces the folder, hence no "out" in front.
    EXPECT_EQ(Play(host, "dump /x/y.json\n", false), "t.script:1: cannot write /x/y.json");
}

TEST(ScriptRunner, StopsWhenTheGameQuits) {
    test::TestWorld w(kScene);
    FakeHost host(w.world());
    host.stopAfter = 3;
    // The tap would fail if it were reached. Play expects success, so a game that quits ends the
    // script early without an error.
    Play(host, "frames 10\ntap \"Missing\"\n");
    EXPECT_EQ(host.Frames(), 3);
}
