// The world remembers: a place arranged by a child is found again after riding elsewhere and after
// a restart with the same data folder; the menu's switches stay as a parent left them; starting
// afresh behind the parents' gate forgets every place.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

const std::string kContent = "Canvas/Scroll View/Content";

struct Game {
    fs::path dir = fs::temp_directory_path() /
                   ("clover-remembers-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Game() {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~Game() { fs::remove_all(dir); }

    // Runs the game headless in `dir` with the shared data folder; returns the run's output.
    std::string Run(const std::string& args) {
        std::string cmd = "cd '" + dir.string() + "' && '" + CLOVER_BINARY +
                          "' --headless --data-dir data " + args + " > run.log 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream log(dir / "run.log");
        std::string out((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rc, 0) << out;
        return out;
    }
    std::string Script(const std::string& name) {
        return "'" + std::string(CLOVER_TEST_DIR) + "/e2e/" + name + ".script'";
    }
    Json Dump(const std::string& name) {
        std::ifstream in(dir / name);
        if (!in) {
            ADD_FAILURE() << "no dump " << name;
            return Json::object();
        }
        Json d = Json::parse(in);
        EXPECT_EQ(d["log"]["errors"], 0) << name;
        return d;
    }
};

const Json* Find(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// The arrangement of world_remembers.script, as the dump shows it.
void ExpectArranged(const Json& d, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(Find(d, kContent + "/WallShelf/ShelfSpot1/Ball"))
        << "the ball is on the wall shelf";
    EXPECT_TRUE(Find(d, kContent + "/Shelf/Book") || Find(d, kContent + "/Items/Book"));
    const Json* boy = Find(d, kContent + "/Sofa/SeatLeft/Boy1");
    ASSERT_TRUE(boy) << "the boy sits on the sofa";
    EXPECT_EQ((*boy)["components"]["CharacterController"]["clothInfo"]["dressOnePiece"],
              "DressBoy3Unfolded");
    EXPECT_TRUE(Find(d, kContent + "/Sofa/SeatLeft/Boy1/Head/HatHolder/HatCap"))
        << "with the cap on";
    const Json* seat = Find(d, kContent + "/Sofa/SeatLeft");
    ASSERT_TRUE(seat);
    EXPECT_EQ((*seat)["components"]["ChairColliderController"]["isBusy"], true);
}

}  // namespace

TEST(WorldRemembers, AnArrangedRoomIsFoundAgainAfterARideAndAfterARestart) {
    Game g;
    g.Run("--scene house --script " + g.Script("world_remembers"));
    ExpectArranged(g.Dump("arranged.json"), "as arranged");
    ExpectArranged(g.Dump("back.json"), "after the ride to the bus stop and back");
    g.Run("--scene house --frames 30 --dump restart.json");
    ExpectArranged(g.Dump("restart.json"), "after a restart");
    EXPECT_TRUE(fs::exists(g.dir / "data" / "places" / "house.json"));
}

TEST(WorldRemembers, TheMenuSwitchesStayAsAParentLeftThemAtTheNextStart) {
    Game g;
    g.Run("--scene menu --script " + g.Script("world_remembers_menu"));
    g.Run("--scene menu --frames 30 --dump menu.json");
    Json d = g.Dump("menu.json");
    const Json* audio = Find(d, "AudioManager");
    ASSERT_TRUE(audio);
    EXPECT_EQ((*audio)["components"]["AudioManager"]["isSoundMute"], true);
    for (const Json& name : d["sounds"]["playing"])
        EXPECT_NE(name, "Music") << "the music stays off";
    const Json* btn = Find(d, "Canvas/SettingPanel/Box/MusicBtn");
    ASSERT_TRUE(btn);
    EXPECT_EQ((*btn)["components"]["Image"]["sprite"], "MusicOff");
}

TEST(WorldRemembers, StartingAfreshBehindTheGateForgetsEveryPlace) {
    Game g;
    g.Run("--scene house --script " + g.Script("world_remembers"));
    g.Run("--scene menu --script " + g.Script("world_remembers_afresh"));
    g.Run("--scene house --frames 30 --dump fresh.json");
    Json d = g.Dump("fresh.json");
    EXPECT_TRUE(Find(d, kContent + "/Items/Ball")) << "the ball is back among the free items";
    EXPECT_TRUE(Find(d, "Canvas/CharacterPanel/Boy1")) << "the boy is back in the panel";
}

// The game killed at random moments while it saves the house again and again: the save is always a
// whole document (the old one or the new one), never a torn one.
TEST(WorldRemembers, KilledAtRandomMomentsTheHouseSaveIsAlwaysWhole) {
    Game g;
    unsigned seed = 11;
    int whole = 0;
    for (int round = 0; round < 15; ++round) {
        seed = seed * 1103515245u + 12345u;
        // Up to the length of a whole run in the sanitizer build.
        int ms = 20 + static_cast<int>((seed >> 16) % 700);
        std::string cmd = "cd '" + g.dir.string() + "' && timeout -s KILL " +
                          std::to_string(ms / 1000.0) + " '" + CLOVER_BINARY +
                          "' --headless --data-dir data --scene house --script " +
                          g.Script("world_remembers_busy") + " > /dev/null 2>&1";
        (void)std::system(cmd.c_str());
        fs::path save = g.dir / "data" / "places" / "house.json";
        if (!fs::exists(save)) continue;
        std::ifstream in(save);
        Json doc = Json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "a torn save after " << ms << " ms";
        EXPECT_EQ(doc["format"], 1);
        EXPECT_EQ(doc["place"], "house");
        ++whole;
    }
    EXPECT_GT(whole, 0) << "no run lived long enough to save";
    // And the game still starts from what was left.
    g.Run("--scene house --frames 5 --dump after.json");
    g.Dump("after.json");
}
