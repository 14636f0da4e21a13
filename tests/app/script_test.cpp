/*
 * Feeds script text to Script::Parse and checks the commands or the error that come back. One test
 * walks a valid script through every kind of command, one covers quoting, and the others cover
 * refusals: bad lines, a NUL byte and a file that cannot be read. Parse and Load report through
 * their bool result and fill either the Script or the error string, so each test passes in fresh
 * ones. No test plays a command.
 */
#include <gtest/gtest.h>

#include "app/Script.h"

using namespace clover;
using Kind = ScriptCommand::Kind;

TEST(Script, ParsesEveryCommand) {
    const char* text = R"(# a comment line

frames 12
wait 1.5          # trailing comment
press 1 -2.5
move 3 4
release
drag "Canvas/Items/Big Apple" "Canvas/Basket"
drag Canvas/Items/Pear -4 2
tap "Canvas/Play Button"
key back
scene 3
screenshot "shots/one shot.png"
dump out.json
log trace
log error
)";
    Script s;
    std::string error;
    ASSERT_TRUE(Script::Parse(text, "demo.script", s, error)) << error;
    // Must stop the test on a mismatch: the loop below indexes the 14 entries of expected by the
    // number of commands.
    ASSERT_EQ(s.commands.size(), 14u);
    struct Expect {
        Kind kind;
        int line;
    };
    const Expect expected[] = {
        {Kind::Frames, 3},   {Kind::Wait, 4},         {Kind::Press, 5},       {Kind::Move, 6},
        {Kind::Release, 7},  {Kind::DragToObject, 8}, {Kind::DragToPoint, 9}, {Kind::Tap, 10},
        {Kind::KeyBack, 11}, {Kind::Scene, 12},       {Kind::Screenshot, 13}, {Kind::Dump, 14},
        {Kind::Log, 15},     {Kind::Log, 16}};
    for (size_t i = 0; i < s.commands.size(); ++i) {
        EXPECT_EQ(s.commands[i].kind, expected[i].kind) << "command " << i;
        EXPECT_EQ(s.commands[i].line, expected[i].line) << "command " << i;
    }
    const auto& c = s.commands;
    EXPECT_EQ(c[0].count, 12);
    EXPECT_FLOAT_EQ(c[1].seconds, 1.5f);
    EXPECT_EQ(c[2].point, Vec2(1, -2.5f));
    EXPECT_EQ(c[3].point, Vec2(3, 4));
    EXPECT_EQ(c[5].path, "Canvas/Items/Big Apple");
    // The second argument decides the kind of drag: a path fills target, while two bare numbers
    // fill point, as in the next command.
    EXPECT_EQ(c[5].target, "Canvas/Basket");
    EXPECT_EQ(c[6].path, "Canvas/Items/Pear");
    EXPECT_EQ(c[6].point, Vec2(-4, 2));
    EXPECT_EQ(c[7].path, "Canvas/Play Button");
    // A scene's build index travels in count, the field that also holds the number of frames.
    EXPECT_EQ(c[9].count, 3);
    EXPECT_EQ(c[10].file, "shots/one shot.png");
    EXPECT_EQ(c[11].file, "out.json");
    // Both log commands share one kind; only this flag tells them apart.
    EXPECT_TRUE(c[12].trace);
    EXPECT_FALSE(c[13].trace);
}

// Quotes settle the meaning: "2" stays an object path instead of half a position, and the # in
// "A#1" starts no comment.
TEST(Script, QuotedNumbersArePathsAndHashesInQuotesStay) {
    Script s;
    std::string error;
    ASSERT_TRUE(Script::Parse("drag \"A#1\" \"2\" \n", "s", s, error)) << error;
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].kind, Kind::DragToObject);
    EXPECT_EQ(s.commands[0].path, "A#1");
    EXPECT_EQ(s.commands[0].target, "2");
}

TEST(Script, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* line;
        const char* message;  // part of the expected message
    };
    // Several limits are probed one step outside: 216001 frames, 3601 seconds, position 100001.
    // Others would slip through a careless conversion: 4294967297 is 2^32 + 1 and wraps to 1 in 32
    // bits, and 1e39 is beyond the largest float. Quoted text is cut too: a command after 16
    // characters, an argument after 24.
    const Case cases[] = {
        {"jump 1", "unknown command \"jump\""},
        // What a message quotes is short and printable: the file may be anything at all.
        {"jumpjumpjumpjumpjump 1", "unknown command \"jumpjumpjumpjump...\""},
        {"root:x:0:0:root:/root", "unknown command \"root...\""},
        {"frames \x1b[2J", "got \"?[2J\""},
        {"frames 12345678901234567890123456789", "got \"123456789012345678901234...\""},
        {"frames", "frames takes arguments"},
        {"frames ten", "frames needs a whole number"},
        {"frames -1", "frames needs a whole number"},
        {"frames 2.5", "frames needs a whole number"},
        {"wait soon", "wait needs seconds"},
        {"wait -1", "wait needs seconds"},
        {"press 1", "press takes arguments"},
        {"press x 2", "press needs a position"},
        {"move 1 nan", "move needs a position"},
        {"release now", "release takes nothing"},
        {"drag \"A\"", "drag takes an object and a target"},
        {"drag \"A\" 1 two", "drag needs a position"},
        {"drag \"\" \"B\"", "not empty quotes"},
        {"tap", "tap takes arguments"},
        {"tap \"A\" \"B\"", "tap takes arguments"},
        {"key home", "key knows only the back key"},
        {"scene menu", "scene needs a build index"},
        {"screenshot shot.jpg", "must end in .png"},
        {"dump", "dump takes arguments"},
        {"log loud", "log takes trace or error"},
        {"tap \"Canvas/Open", "no closing \""},
        {"tap \"A\"B", "followed by a space"},
        {"\"A\" tap", "starts with a command"},
        // Bounded, and checked as the game keeps the numbers.
        {"frames 216001", "frames needs a whole number of frames, 0 to 216000"},
        {"frames 4294967297", "frames needs a whole number"},
        {"wait 1e39", "wait needs seconds, 0 to 3600"},
        {"wait 3601", "wait needs seconds, 0 to 3600"},
        {"drag \"Canvas/Apple\" -1e39 0", "drag needs a position in world units (within ±100000)"},
        {"press 0 1e300", "press needs a position"},
        {"move 100001 0", "move needs a position"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        // The bad line is always the third, after a valid command and a comment, so the reported
        // number shows that comment lines are counted.
        std::string text = std::string("frames 1\n# fine so far\n") + c.line + "\nframes 1\n";
        EXPECT_FALSE(Script::Parse(text, "t.script", s, error)) << c.line;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with file and line.
        EXPECT_EQ(error.rfind("t.script:3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(Script, ANulByteRefusesTheScript) {
    Script s;
    std::string error;
    std::string text = "frames 1\nscreenshot shot";
    // Appended as a char because a NUL inside a literal would end the text when it is converted to
    // std::string. The resulting name ends in .png, yet a C string call would see only "shot".
    text += '\0';
    text += ".png\n";
    EXPECT_FALSE(Script::Parse(text, "t.script", s, error));
    EXPECT_EQ(error, "t.script:2: a NUL byte; scripts are plain text");
}

TEST(Script, MissingFileIsAnError) {
    Script s;
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/x.script", s, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}
