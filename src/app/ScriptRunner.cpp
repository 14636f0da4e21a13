/*
 * Turns parsed commands into calls on the host, in script order. Run hands each command to Step,
 * which acts on the host or its world and, for pointer and key commands, lets a frame pass so the
 * game reacts before the next one. The last pointer position is kept between commands, which is
 * how a release knows where it happens. False comes with a message; a game that stops midway
 * counts as success.
 */
#include "app/ScriptRunner.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"

namespace clover {

bool ScriptRunner::Frame() {
    host_.Frame();
    return !host_.Stopped();
}

// Absolute paths stay as they are. With the folder "out", "a.png" becomes "out/a.png"; with no
// folder it stays relative to the working directory.
std::filesystem::path ScriptRunner::Output(const std::string& file) const {
    std::filesystem::path p(file);
    if (p.is_absolute()) return p;
    std::filesystem::path folder = host_.OutputFolder();
    return folder.empty() ? p : folder / p;
}

// Looks the object up when the command runs, so earlier commands can affect what is found. On
// failure `out` is left untouched.
bool ScriptRunner::ObjectPosition(const Script& script, const ScriptCommand& c,
                                  const std::string& path, Vec2& out, std::string& error) {
    GameObject* o = host_.world().Find(path);
    if (!o) {
        error = script.At(c, fmt::format("no object {} in scene \"{}\"", Script::Shown(path, 160),
                                         host_.world().sceneName()));
        return false;
    }
    out = o->transform().position().xy();
    return true;
}

bool ScriptRunner::Run(const Script& script, std::string& error) {
    for (const ScriptCommand& c : script.commands) {
        // Asked before each command, so the one-frame cases in Step can ignore what Frame returns.
        if (host_.Stopped()) return true;
        if (!Step(script, c, error)) return false;
    }
    return true;
}

bool ScriptRunner::Step(const Script& script, const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    World& world = host_.world();
    switch (c.kind) {
        case Kind::Frames:
            for (int i = 0; i < c.count; ++i)
                if (!Frame()) return true;
            return true;
        case Kind::Wait: {
            // The microsecond of slack keeps rounding in the summed frame times from costing an
            // extra frame. A wait of 0 runs none.
            double end = world.time().time() + c.seconds - 1e-6;
            // With the time scale at 0 game time stands still: give up after the same span of real
            // time.
            double realEnd = world.time().realtimeSinceStartup() + c.seconds + 1.0;
            // And never more frames than a script may ask for: a frame time too small to move the
            // clock must not hang the run.
            for (int n = 0; n < Script::kMaxFrames && world.time().time() < end &&
                            world.time().realtimeSinceStartup() < realEnd;
                 ++n)
                if (!Frame()) return true;
            return true;
        }
        case Kind::Press:
            pointer_ = c.point;
            host_.PointerDown(pointer_);
            Frame();
            return true;
        case Kind::Move:
            pointer_ = c.point;
            host_.PointerMove(pointer_);
            Frame();
            return true;
        case Kind::Release:
            host_.PointerUp(pointer_);
            Frame();
            return true;
        case Kind::DragToObject:
        case Kind::DragToPoint: {
            // Both ends are resolved before the press, so a missing target fails without leaving
            // the pointer down. The target's position is taken once and not followed during the
            // glide.
            Vec2 from, to = c.point;
            if (!ObjectPosition(script, c, c.path, from, error)) return false;
            if (c.kind == Kind::DragToObject && !ObjectPosition(script, c, c.target, to, error))
                return false;
            pointer_ = from;
            host_.PointerDown(from);
            if (!Frame()) return true;
            for (int i = 1; i <= kDragSteps; ++i) {
                // The cast avoids integer division, which would give 0 until the last step. From x
                // = 0 to x = 5 the pointer visits 0.5, 1.0 and so on, with step 10 landing on the
                // target.
                pointer_ = Lerp(from, to, static_cast<float>(i) / kDragSteps);
                host_.PointerMove(pointer_);
                if (!Frame()) return true;
            }
            host_.PointerUp(pointer_);
            Frame();
            return true;
        }
        case Kind::Tap: {
            Vec2 at;
            if (!ObjectPosition(script, c, c.path, at, error)) return false;
            pointer_ = at;
            host_.PointerDown(at);
            if (!Frame()) return true;
            host_.PointerUp(at);
            Frame();
            return true;
        }
        case Kind::KeyBack:
            host_.BackKey();
            Frame();
            return true;
        case Kind::Scene: {
            LoadResult r = world.LoadSceneNow(c.count);
            if (!r.ok) {
                error = script.At(c, r.error);
                return false;
            }
            return true;
        }
        case Kind::Screenshot:
        case Kind::Dump: {
            // The host gives only the reason; At puts the script's file and line in front.
            std::string why;
            std::filesystem::path file = Output(c.file);
            bool ok =
                c.kind == Kind::Screenshot ? host_.Screenshot(file, why) : host_.Dump(file, why);
            if (!ok) {
                error = script.At(c, why);
                return false;
            }
            return true;
        }
        case Kind::Log:
            world.log().SetTraceOn(c.trace);
            return true;
    }
    return true;
}

}  // namespace clover
