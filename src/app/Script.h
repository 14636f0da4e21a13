#pragma once
// A script for the headless runner: one command a line, `#` starts a comment, object paths in
// double quotes when they hold spaces. Positions are world units.
//
//   frames N               run N frames
//   wait S                 run frames until S seconds of game time have passed
//   press X Y              the pointer goes down at (X, Y)          (one frame)
//   move X Y               the pointer moves to (X, Y)              (one frame)
//   release                the pointer goes up where it is          (one frame)
//   drag "PATH" "PATH"     press on the first object, glide to the second over 10 frames, release
//   drag "PATH" X Y        the same to a world position
//   tap "PATH"             press and release on the object          (two frames)
//   key back               the back key goes down                   (one frame)
//   scene INDEX            load a build index now
//   screenshot FILE.png    a picture of the world as it is
//   dump FILE.json         the state dump
//   log trace|error        trace lines on or off
//
// A fault is "file:line: message"; the whole script is checked before anything runs. Numbers are
// checked as the game keeps them (floats that stay finite), frames, waits and positions are
// bounded, and a NUL byte anywhere refuses the script. Only regular files are read (a pipe or a
// device would block the run or never end), and a message quotes at most a few words of a line,
// in printable characters: the file given may be anything at all.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace clover {

struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        Press,
        Move,
        Release,
        DragToObject,
        DragToPoint,
        Tap,
        KeyBack,
        Scene,
        Screenshot,
        Dump,
        Log
    };
    Kind kind = Kind::Frames;
    int line = 0;
    int count = 0;       // frames N, scene INDEX
    float seconds = 0;   // wait S
    Vec2 point;          // press, move, drag to a point
    std::string path;    // drag, tap: the object
    std::string target;  // drag to an object
    std::string file;    // screenshot, dump
    bool trace = false;  // log
};

struct Script {
    // Bounds of what a line may ask for: an hour of frames at 60 a second, an hour of waiting,
    // positions far past any scene (which spans about twenty world units).
    static constexpr int kMaxFrames = 216000;
    static constexpr double kMaxWait = 3600;
    static constexpr double kMaxCoordinate = 100000;

    std::string file;  // as it appears in messages
    std::vector<ScriptCommand> commands;

    // False with "file:line: message" (or "file: message" when it cannot be read).
    [[nodiscard]] static bool Parse(const std::string& text, const std::string& fileName,
                                    Script& out, std::string& error);
    [[nodiscard]] static bool Load(const std::filesystem::path& file, Script& out,
                                   std::string& error);

    // "file:line: message".
    std::string At(const ScriptCommand& c, const std::string& message) const;

    // `text` in double quotes as a message may show it: cut after `limit` bytes (with "..."), and
    // every byte that is not printable ASCII, a quote or a backslash shown as "?".
    static std::string Shown(std::string_view text, size_t limit = 24);
};

}  // namespace clover
