/*
 * Checks AtomicFile::Write against a real folder: what ends up at the target, what stays beside it
 * and what the refusal says. The fixture gives each test a folder holding a file named victim,
 * which the links planted later point at. A write that followed one of those links would change
 * victim, so its text "keep me" is the evidence for both the temporary and the target.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/device/AtomicFile.h"

using namespace clover;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened comes back as an empty string, just like an empty file, so the
// checks compare with real text.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              fmt::format("clover-atomic-{}-{}", ::getpid(),
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder left by a run that died is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "victim") << "keep me";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(AtomicFileTest, WritesOnlyRegularFilesAndNeverThroughALink) {
    std::string why;
    // A regular file is replaced whole, and nothing is left beside it.
    std::ofstream(dir / "out.json") << "old";
    ASSERT_TRUE(AtomicFile::Write(dir / "out.json", "new", AtomicFile::kDurable, why)) << why;
    EXPECT_EQ(Read(dir / "out.json"), "new");
    EXPECT_FALSE(fs::exists(dir / "out.json.tmp"));

    // Whatever is planted where the temporary goes is not written through.
    fs::create_symlink(dir / "victim", dir / "planted.json.tmp");
    ASSERT_TRUE(AtomicFile::Write(dir / "planted.json", "mine", AtomicFile::kQuick, why)) << why;
    EXPECT_EQ(Read(dir / "planted.json"), "mine");
    EXPECT_EQ(Read(dir / "victim"), "keep me");
    // symlink_status looks at the entry itself; fs::status would follow a link to victim and
    // report a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "planted.json")));

    // Anything but a regular file at the target is left as it is.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.json");
    fs::create_symlink(dir / "victim", dir / "link.json");
    const std::pair<const char*, const char*> refused[] = {{"pipe.png", "it is a device or pipe"},
                                                           {"folder.json", "it is a folder"},
                                                           {"link.json", "it is a link"}};
    for (auto [name, reason] : refused) {
        why.clear();
        EXPECT_FALSE(AtomicFile::Write(dir / name, "x", AtomicFile::kQuick, why)) << name;
        EXPECT_NE(why.find(reason), std::string::npos) << name << ": " << why;
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".tmp"))) << name;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(Read(dir / "victim"), "keep me");
}
