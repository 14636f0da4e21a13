/*
 * Checks that settings survive a restart, a failed write, a planted link, a damaged file and a
 * read-only folder. Some tests drive SettingsFile directly to see its error text; the others go
 * through a SettingsStore that owns one, to see what the game would get and what is logged. They
 * all work on real files in a folder made anew for each test, and compare the directory's contents
 * as well as the values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestWorld.h"
#include "engine/core/JsonFile.h"
#include "engine/device/SettingsStore.h"
#include "platform/device/SettingsFile.h"

using namespace clover;
namespace fs = std::filesystem;

namespace {

class SettingsFileTest : public ::testing::Test {
  protected:
    // The process id and test name keep parallel runs out of each other's folder. Leftovers are
    // removed first because tests compare the full list of files.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 fmt::format("clover-settings-{}-{}", ::getpid(),
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The permissions come back first: a test may stop while the folder is read-only, and then its
    // files could not be deleted.
    void TearDown() override {
        ::chmod(folder.c_str(), 0755);
        fs::remove_all(folder);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the next step reads it. Binary mode keeps the bytes exact.
    void Write(const std::string& text) {
        std::ofstream(folder / "settings.json", std::ios::binary) << text;
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Sorted because a directory is listed in no fixed order. Folders and links are listed too, so
    // a leftover temporary of any kind shows up.
    std::vector<std::string> Files() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path folder;
};

}  // namespace

TEST_F(SettingsFileTest, RoundTripThroughTheStore) {
    test::TestWorld w;
    {
        // This store is gone before the second one is made, so the values read later can only have
        // come from the file.
        SettingsStore store(w->log(), std::make_unique<SettingsFile>(folder));
        EXPECT_FALSE(store.HasKey("ConsentSet"));  // no file yet: empty, no error
        store.SetInt("ConsentSet", 1);
        store.SetInt("Volume", -42);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"settings.json"});  // no temporary file left
    SettingsStore again(w->log(), std::make_unique<SettingsFile>(folder));
    EXPECT_EQ(again.GetInt("ConsentSet"), 1);
    EXPECT_EQ(again.GetInt("Volume"), -42);
    EXPECT_EQ(w.Errors(), 0);
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFileIntact) {
    Write(R"({"ConsentSet": 1})");
    // A folder where the temporary file would go makes the write fail, for root too.
    fs::create_directory(folder / "settings.json.tmp");
    SettingsFile file(folder);
    std::string error;
    // The value differs from the one on disk, so a write that got through would show in the file.
    EXPECT_FALSE(file.Save({{"ConsentSet", 0}}, error));
    EXPECT_NE(error.find("the old file is unchanged"), std::string::npos) << error;
    EXPECT_EQ(Read(folder / "settings.json"), R"({"ConsentSet": 1})");
    // The same object saves again once the obstacle is gone: one failure does not stop later
    // saves.
    fs::remove(folder / "settings.json.tmp");
    EXPECT_TRUE(file.Save({{"ConsentSet", 0}}, error)) << error;
    SettingsValues v;
    ASSERT_TRUE(file.Load(v, error));
    EXPECT_EQ(v.at("ConsentSet"), 0);
    EXPECT_EQ(Files(), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsFileTest, ALinkPlantedAsTheTemporaryIsNotWrittenThrough) {
    std::ofstream(folder / "victim") << "keep me";
    // The link has the temporary file's name, so a save that simply opened and wrote it would
    // overwrite victim. The save must still succeed, and the final list shows that the link is
    // gone.
    fs::create_symlink(folder / "victim", folder / "settings.json.tmp");
    SettingsFile file(folder);
    std::string error;
    ASSERT_TRUE(file.Save({{"ConsentSet", 1}}, error)) << error;
    EXPECT_EQ(Read(folder / "victim"), "keep me");
    SettingsValues v;
    ASSERT_TRUE(file.Load(v, error)) << error;
    EXPECT_EQ(v.at("ConsentSet"), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"settings.json", "victim"}));
}

TEST_F(SettingsFileTest, DamagedFilesAreKeptAsideAndReported) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Once made every start crash while the reason was written.
    static const std::string deep =
        R"({"ConsentSet": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Ten bytes over the limit. Like `deep`, it is static because the table below keeps only
    // pointers into it.
    static const std::string huge(MaxJsonFileBytes(JsonFileKind::Settings) + 10, ' ');
    // Several of these are valid JSON with a value that cannot be a setting. 4294967297 is 2^32 +
    // 1, so cutting it to 32 bits would give 1 and read as consent given; 1e999999 is beyond the
    // largest double, about 1.8e308.
    const Case cases[] = {
        {"nested 100,000 deep", deep.c_str()},
        {"larger than a settings file can be", huge.c_str()},
        {"past double range", R"({"ConsentSet": 1e999999})"},
        {"wraps to 1", R"({"ConsentSet": 4294967297})"},
        {"truncated", R"({"ConsentSet": 1, "Vol)"},
        {"garbage", "\x89PNG\r\n\x1a\n garbage"},
        {"empty", ""},
        {"wrong type", R"({"ConsentSet": "yes"})"},
        {"fraction", R"({"ConsentSet": 1.5})"},
        {"too big", R"({"ConsentSet": 99999999999})"},
        {"not an object", R"([1, 2])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, since exactly one file is expected after loading.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(c.text);
        test::TestWorld w;
        SettingsStore store(w->log(), std::make_unique<SettingsFile>(folder));
        EXPECT_TRUE(store.values().empty());
        std::vector<std::string> files = Files();
        // One file means the damaged one was renamed, not copied: settings.json itself is gone.
        ASSERT_EQ(files.size(), 1u);
        // rfind from position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the name open.
        EXPECT_EQ(files[0].rfind("settings.json.damaged-", 0), 0u) << files[0];
        EXPECT_EQ(Read(folder / files[0]), c.text);  // never lost
        // The last logged line must be the error, and it must name both the original path and the
        // new one so the file can be found.
        ASSERT_EQ(w->log().Captured().back().level, LogLevel::Error);
        const std::string& line = w->log().Captured().back().text;
        EXPECT_NE(line.find((folder / "settings.json").string()), std::string::npos) << line;
        EXPECT_NE(line.find((folder / files[0]).string()), std::string::npos) << line;
        // The game goes on: the next save makes a good file beside the damaged one.
        store.SetInt("ConsentSet", 1);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(Files().size(), 2u);
    }
}

TEST_F(SettingsFileTest, AReadOnlyFolderKeepsTheGameGoingInMemory) {
    Write(R"({"ConsentSet": 1})");
    ::chmod(folder.c_str(), 0555);
    // Root writes anywhere; a process's own /proc folder refuses even root.
    fs::path readOnly = ::access(folder.c_str(), W_OK) == 0 ? fs::path("/proc/self") : folder;
    // In /proc/self there is no settings file to load, so the stored value is checked only when
    // the test's own folder is used.
    test::TestWorld w;
    SettingsStore store(w->log(), std::make_unique<SettingsFile>(readOnly));
    if (readOnly == folder) {
        EXPECT_EQ(store.GetInt("ConsentSet"), 1);  // still readable
    }
    store.SetInt("ConsentSet", 5);
    EXPECT_FALSE(store.Save());
    // The failed save must not undo the change: 5 stays in memory while the file still says 1.
    EXPECT_EQ(store.GetInt("ConsentSet"), 5);
    // Only the failed save is an error; loading from a folder that cannot be written is not.
    EXPECT_EQ(w.Errors(), 1);
    EXPECT_NE(w->log().Captured().back().text.find("the game goes on with the settings in memory"),
              std::string::npos);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(Read(folder / "settings.json"), R"({"ConsentSet": 1})");
}
