// The places' save files on a desktop: written whole or not at all, even when the game is killed
// mid-write; never through a planted link; damaged files kept aside.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/device/SaveFolder.h"

using namespace clover;
namespace fs = std::filesystem;

namespace {

// Gives each test its own empty directory. The process id and test name in the path keep parallel
// runs apart, and the constructor clears whatever an earlier run left under the same name. Create
// one only inside a running test, since current_test_info() is null elsewhere.
struct Folder {
    fs::path dir = fs::temp_directory_path() /
                   ("clover-saves-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
};

// Follows links and gives an empty string for a file that cannot be opened, so compare with
// non-empty text to prove that a file is there.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(SaveFolder, SavesReadBackAndLeaveNoTemporaryAndANamedPlaceOnly) {
    Folder f;
    SaveFolder saves(f.dir);
    std::string text, error;
    EXPECT_EQ(saves.Load("house", text, error), SaveStorage::ReadResult::Missing);
    ASSERT_TRUE(saves.Save("house", "{\"a\": 1}", error)) << error;
    ASSERT_TRUE(saves.Save("house", "{\"a\": 2}", error)) << error;
    EXPECT_EQ(saves.Load("house", text, error), SaveStorage::ReadResult::Ok);
    EXPECT_EQ(text, "{\"a\": 2}");
    EXPECT_FALSE(fs::exists(saves.FileOf("house").string() + ".tmp"));
    // A name that would climb out of the folder is refused both ways. Load answers Failed here,
    // not the Missing that an unsaved place gets.
    EXPECT_FALSE(saves.Save("../escape", "x", error));
    EXPECT_EQ(saves.Load("../escape", text, error), SaveStorage::ReadResult::Failed);
}

TEST(SaveFolder, APlantedLinkIsNeverFollowedAndALinkedSaveIsNotRead) {
    Folder f;
    SaveFolder saves(f.dir);
    std::string error, text;
    fs::create_directories(saves.folder());
    fs::path victim = f.dir / "victim.txt";
    std::ofstream(victim) << "precious";
    // The link sits where Save puts its temporary file. Opening that name for plain writing would
    // follow the link and overwrite victim.txt.
    fs::create_symlink(victim, saves.FileOf("house").string() + ".tmp");
    ASSERT_TRUE(saves.Save("house", "new", error)) << error;
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(Read(saves.FileOf("house")), "new");

    fs::remove(saves.FileOf("barn"));
    // Now the link has the save's own name. Its target is readable, yet Load must refuse it, and
    // SetAside must leave the target's path and text as they were.
    fs::create_symlink(victim, saves.FileOf("barn"));
    EXPECT_EQ(saves.Load("barn", text, error), SaveStorage::ReadResult::Failed);
    EXPECT_TRUE(saves.SetAside("barn", error)) << error;
    EXPECT_EQ(Read(victim), "precious");
}

TEST(SaveFolder, StartingAfreshRemovesTheSavesAndKeepsWhatWasSetAside) {
    Folder f;
    SaveFolder saves(f.dir);
    std::string error, text;
    ASSERT_TRUE(saves.Save("house", "1", error));
    ASSERT_TRUE(saves.Save("barn", "2", error));
    ASSERT_TRUE(saves.SetAside("barn", error));
    ASSERT_TRUE(saves.ClearAll(error)) << error;
    EXPECT_EQ(saves.Load("house", text, error), SaveStorage::ReadResult::Missing);
    int aside = 0;
    // The end of a set-aside name is left open, so only its start is matched; each match adds 1.
    for (const auto& e : fs::directory_iterator(saves.folder()))
        aside += e.path().filename().string().starts_with("barn.json.damaged-");
    EXPECT_EQ(aside, 1);
}

// A game killed at any moment while saving leaves the old save or the new one, whole.
TEST(SaveFolder, KilledAtRandomMomentsWhileSavingEveryFileIsTheOldOrTheNewCompleteVersion) {
    Folder f;
    // Different lengths and letters make a mixture show: 200000 b's written over 300000 a's in
    // place would leave 100000 a's at the end, equal to neither string.
    std::string a(300000, 'a'), b(200000, 'b');
    std::mt19937 rng(7);
    for (int round = 0; round < 25; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch, so it cannot run the parent's checks or Folder's
        // destructor. Its saves go barn b, house b, barn a, house a, then round again, so each
        // place keeps changing version.
        if (child == 0) {
            SaveFolder saves(f.dir);
            std::string error;
            // Saves until killed: what counts is the files left behind, not each save's answer.
            for (int i = 0;; ++i)
                (void)saves.Save(i % 2 ? "house" : "barn", (i / 2) % 2 ? a : b, error);
        }
        ::usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before its files are read; kill() alone only sends
        // the signal.
        int status = 0;
        ::waitpid(child, &status, 0);
        // The directory is not emptied between rounds, so saving must also cope with what earlier
        // kills left there.
        SaveFolder saves(f.dir);
        for (const char* place : {"house", "barn"}) {
            std::string text, error;
            SaveStorage::ReadResult r = saves.Load(place, text, error);
            // The delay can be as short as 0, so an early kill may come before a place's first
            // save.
            if (r == SaveStorage::ReadResult::Missing) continue;
            ASSERT_EQ(r, SaveStorage::ReadResult::Ok) << error;
            EXPECT_TRUE(text == a || text == b)
                << place << " is " << text.size() << " bytes, round " << round;
        }
    }
}
