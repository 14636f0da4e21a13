#pragma once
// What a script drives: one running game, frame by frame, with a pointer and a back key. The
// headless run and the window implement it; tests can too.

#include <filesystem>
#include <string>

#include "engine/core/Math.h"

namespace clover {

class World;

class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    virtual World& world() = 0;
    // One frame of the run (at the fixed frame time when headless).
    virtual void Frame() = 0;
    // The pointer, in world units; the change is seen by the next frame.
    virtual void PointerDown(Vec2 world) = 0;
    virtual void PointerMove(Vec2 world) = 0;
    virtual void PointerUp(Vec2 world) = 0;
    // The back key goes down in the next frame.
    virtual void BackKey() = 0;
    // False with the reason.
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    virtual bool Dump(const std::filesystem::path& file, std::string& error) = 0;
    // The game asked to quit (or the window was closed): the script stops there.
    virtual bool Stopped() = 0;
    // Where relative screenshot and dump files go.
    virtual std::filesystem::path OutputFolder() const { return {}; }
};

}  // namespace clover
