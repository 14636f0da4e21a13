// The clover-farm program run from outside, headless, as tests and scene authors use it.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A code of -1 means the shell gave no exit status at all. A program killed by a signal usually
// arrives as the shell's 128 plus the signal number instead.
struct RunResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

// Each test gets its own folder and runs the program from inside it, so relative names in the
// arguments, such as end.json, are written there and read back through `dir`. The process id and
// the test's name in the folder name keep tests that run side by side apart.
class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              fmt::format("clover-run-{}-{}", ::getpid(),
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would bring old saves and settings
        // into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult Run(const std::string& args) {
        std::string out = (dir / "output.txt").string();
        // Removing both display variables makes a desktop machine behave like one without a
        // screen. `args` goes into the shell line as it is, so callers quote paths themselves;
        // 2>&1 comes after the redirection so that both streams end in the one file.
        std::string cmd =
            fmt::format("cd '{}' && env -u DISPLAY -u WAYLAND_DISPLAY '{}' {} > '{}' 2>&1",
                        dir.string(), CLOVER_BINARY, args, out);
        int status = std::system(cmd.c_str());
        RunResult r;
        // std::system returns a wait status, not the exit code: on Linux an exit code of 2 arrives
        // as 512 and has to be unpacked.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = Read(out);
        return r;
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a program is started to read it.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // CLOVER_TEST_DIR has to be an absolute path, because Run changes into `dir` before the
    // program opens the file.
    static std::string Data(const std::string& name) {
        return std::string(CLOVER_TEST_DIR) + "/data/app/" + name;
    }

    fs::path dir;
};

// Returns a pointer into `dump`, valid only while that value lives unchanged, or nullptr when no
// object has the path.
const json* Object(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

}  // namespace

TEST_F(HeadlessRun, ScriptDragsAndTapsAndTheDumpShowsIt) {
    RunResult r = Run(fmt::format(
        "--headless --scene '{}' --script '{}' --dump end.json --screenshot end.png --seed 7",
        Data("drag_scene.json"), Data("drag.script")));
    // Stops here on a failed run: Read gives an empty string for a file that is not there, and
    // json::parse would throw on it and hide the program's output.
    ASSERT_EQ(r.code, 0) << r.output;
    json d = json::parse(Read(dir / "end.json"));
    EXPECT_EQ(d["scene"], "drag_scene");
    EXPECT_EQ(d["frame"], 2 + 12 + 2 + 2);
    const json* row = Object(d, "Canvas/Shelf/Row");
    ASSERT_TRUE(row);
    EXPECT_NEAR((*row)["localPosition"][0].get<double>(), -300,
                0.01);  // 3 world units = 300 canvas units
    EXPECT_EQ((*row)["parent"], "Canvas/Shelf");
    EXPECT_EQ(d["sounds"]["requests"].size(), 1u);
    EXPECT_EQ(d["sounds"]["requests"][0][1], "Play");
    EXPECT_EQ(d["sounds"]["requests"][0][2], "Cow");
    EXPECT_EQ(d["log"]["errors"], 0);
    EXPECT_GT(fs::file_size(dir / "end.png"), 1000u);
}

TEST_F(HeadlessRun, BadInputExitsWithTwoAndNamesTheFault) {
    Write("bad.script", "frames 1\n\nfly 3\n");
    Write("missing.script", "frames 1\ntap \"Canvas/Nothing Here\"\n");
    struct Case {
        std::string args;
        std::string message;
    };
    // Any readable file may be given as a script: the message names the line and at most the
    // word a command would be, never the rest of the line.
    Write("secret.script", "root:x:0:0:secret-word\n");
    // Starts with a raw escape byte, so there is no word to quote and the message must say so
    // without repeating the bytes.
    Write("escapes.script", "\x1b[31mred\x01 text\n");
    // In the second case the quoted word ends at the first colon, so "root:x:0:0:secret-word" may
    // show up only as "root...".
    const Case cases[] = {
        {"--headless --script bad.script", "bad.script:3: unknown command \"fly\""},
        {"--headless --script secret.script", "secret.script:1: unknown command \"root...\""},
        {"--headless --script escapes.script", "escapes.script:1: no command at the start"},
        {fmt::format("--headless --scene '{}' --script missing.script", Data("drag_scene.json")),
         "missing.script:2: no object \"Canvas/Nothing Here\""},
        {"--headless --scene 42", "no scene at build index 42"},
        {"--headless --scene nowhere", "no scene named \"nowhere\""},
        {fmt::format("--headless --scene '{}'", Data("drag.script")), "no scene named"},
        {"--headless --frames lots", "--frames needs a whole number"},
        {"--headless --network wifi", "--network is offline, lan or carrier"},
    };
    for (const Case& c : cases) {
        RunResult r = Run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        // These two look at the whole output, not just the expected message, so script text or a
        // terminal escape printed anywhere fails the case.
        EXPECT_EQ(r.output.find("secret-word"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
    }
}

TEST_F(HeadlessRun, AScriptThatIsNoRegularFileIsRefusedAtOnce) {
    // A pipe nobody writes to would hold the run for ever; a folder reads as nothing.
    ASSERT_EQ(::mkfifo((dir / "pipe.script").c_str(), 0644), 0);
    fs::create_directories(dir / "folder.script");
    // A pipe, a folder and a device that never ends: a program that read first and checked later
    // could hang on the first or the last.
    for (const char* script : {"pipe.script", "folder.script", "/dev/zero"}) {
        RunResult r = Run(fmt::format("--headless --frames 1 --script {}", script));
        EXPECT_EQ(r.code, 2) << script << "\n" << r.output;
        EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << r.output;
    }
}

TEST_F(HeadlessRun, ASaveThatCannotBeWrittenAtTheEndIsAnErrorAndAFailedRun) {
    // The lamp switched on in the house: the house has something to keep when the run ends.
    Write("lamp.script", "frames 10\ntap \"Canvas/Scroll View/Content/Lamp\"\nframes 5\n");
    const std::string game = fmt::format(
        "'{}' --headless --scene house --script lamp.script --data-dir data", CLOVER_BINARY);
    // No file may grow at all (ulimit -f 0): the write fails instead of ending the game.
    std::string out = (dir / "output.txt").string();
    // The limit binds only the subshell and the game it becomes, so the output goes through a pipe
    // to cat, which may still write output.txt. PIPESTATUS[0] is the game's exit code rather than
    // cat's, and the doubled braces are how fmt writes single ones.
    Write("limited.sh", fmt::format("cd '{}' && (ulimit -f 0; exec env -u DISPLAY -u "
                                    "WAYLAND_DISPLAY {}) 2>&1 | cat > '{}'\n"
                                    "exit ${{PIPESTATUS[0]}}\n",
                                    dir.string(), game, out));
    // Named bash, because the sh that std::system uses need not know PIPESTATUS.
    int status = std::system(fmt::format("bash '{}'", (dir / "limited.sh").string()).c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    // A game ended by the file-size signal would give 128 plus that signal's number here, not 1.
    EXPECT_EQ(WEXITSTATUS(status), 1) << Read(out);
    EXPECT_NE(Read(out).find("Could not save place \"house\""), std::string::npos) << Read(out);

    // The same run without the limit succeeds in the same data folder, so the limit caused the
    // failure and the failed save does not block a later one.
    RunResult fine = Run("--headless --scene house --script lamp.script --data-dir data");
    EXPECT_EQ(fine.code, 0) << fine.output;
    EXPECT_TRUE(fs::is_regular_file(dir / "data" / "places" / "house.json"));
}

TEST_F(HeadlessRun, DamagedScenesExitWithTwoAndADamagedSettingsFileNeverStopsTheGame) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += R"({"name": "L", "children": [)";
    deep += R"({"name": "Leaf"})";
    // Closing every level keeps the text balanced, which leaves the depth as its only fault.
    for (int i = 0; i < 100000; ++i) deep += "]}";
    Write("deep.json", R"({"objects": [)" + deep + "]}");
    Write("overflow.json", R"({"objects":[{"name":"A","layer":1e999999}]})");
    // 1e39 fits a double, so the JSON parses, but it is past the largest float, about 3.4e38; the
    // fault is therefore reported for the field, unlike 1e999999, which the parser itself refuses.
    Write(
        "far.json",
        R"({"objects": [{"name": "A", "position": [1e39, 0], "components": [{"type": "Body2D"}]}]})");
    // Column 3443 follows from the text: the first 13 characters open 2 levels and each repeated
    // piece of 27 characters opens 2 more, so 127 pieces reach depth 256 at column 13 + 127 * 27 =
    // 3442, and the next brace is one too deep.
    const std::pair<const char*, const char*> scenes[] = {
        {"deep.json", "deep.json: line 1, column 3443: values nest more than 256 deep"},
        {"overflow.json", "overflow.json: malformed JSON: number overflow parsing '1e999999'"},
        {"far.json",
         "far.json: object \"A\", field \"position\": element 0: 1e+39 is past the range"},
    };
    for (auto [file, message] : scenes) {
        RunResult r = Run(fmt::format("--headless --scene {}", file));
        EXPECT_EQ(r.code, 2) << file << "\n" << r.output;
        EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    }
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "settings.json")
        << R"({"ConsentSet": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
    RunResult r = Run(
        fmt::format("--headless --scene '{}' --data-dir data --frames 1", Data("drag_scene.json")));
    // Unlike a damaged scene, damaged settings must not end the run: the code is 0 and the output
    // tells that the file was kept.
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("values nest more than 256 deep); kept it as"), std::string::npos)
        << r.output;
}

TEST_F(HeadlessRun, DumpsAndPicturesAreWrittenOnlyAsRegularFiles) {
    // Nobody reads these pipes, so a program that simply opened one for writing would wait for
    // ever.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0644), 0);
    const std::string scene = Data("drag_scene.json");
    RunResult shot = Run(fmt::format("--headless --scene '{}' --screenshot pipe.png", scene));
    EXPECT_EQ(shot.code, 1) << shot.output;
    EXPECT_NE(shot.output.find("cannot write pipe.png: it is a device or pipe"), std::string::npos)
        << shot.output;
    Write("dump.script", "dump pipe.json\n");
    RunResult dump = Run(fmt::format("--headless --scene '{}' --script dump.script", scene));
    // The failed screenshot option ends with 1, but a dump asked for by a script counts as a fault
    // of that script: 2, with its line named.
    EXPECT_EQ(dump.code, 2) << dump.output;
    EXPECT_NE(dump.output.find("dump.script:1: cannot write"), std::string::npos) << dump.output;
    // Writing a temporary file and renaming it over the target would replace a pipe, so both must
    // still be pipes afterwards.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.json"));
}

TEST_F(HeadlessRun, WithoutADisplayTheBareCommandPlaysTheDemo) {
    RunResult r = Run("");
    ASSERT_EQ(r.code, 0) << r.output;
    fs::path shots = dir / "screenshots";
    // canonical resolves links in the temporary path and throws when the folder is missing, which
    // also fails the test.
    EXPECT_NE(r.output.find(fs::canonical(shots).string()), std::string::npos) << r.output;
    int pictures = 0;
    // Each comparison adds 1 for a .png file and 0 for anything else.
    for (const auto& e : fs::directory_iterator(shots)) pictures += e.path().extension() == ".png";
    EXPECT_GE(pictures, 2);
}

TEST_F(HeadlessRun, ADamagedSettingsFileIsReportedAtStart) {
    fs::path data = dir / "data";
    const std::string scene = Data("drag_scene.json");
    RunResult r = Run(
        fmt::format("--headless --scene '{}' --data-dir '{}' --frames 2", scene, data.string()));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output, "");  // a fresh data folder: nothing to say
    fs::create_directories(data);
    // The text stops after the colon, so it cannot be parsed as JSON.
    std::ofstream(data / "settings.json") << "{\"ConsentSet\": ";
    r = Run(
        fmt::format("--headless --scene '{}' --data-dir '{}' --frames 1", scene, data.string()));
    EXPECT_EQ(r.code, 0) << r.output;
    // Only the fixed part of the new name is compared; what follows the dash is left open.
    EXPECT_NE(r.output.find("settings.json.damaged-"), std::string::npos) << r.output;
}
