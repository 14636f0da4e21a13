#pragma once
// Puts a script's pointer and back key into a world's input. Headless, the Input service reads a
// ScriptedPointer; in a window, the script's presses become SDL mouse events, so they go the same
// way a real mouse does.

#include <memory>

#include "engine/core/Math.h"

namespace clover {

class DesktopRuntime;
class ScriptedPointer;
class World;

class PointerFeed {
  public:
    virtual ~PointerFeed() = default;
    // World units.
    virtual void Down(Vec2 worldPoint) = 0;
    virtual void Move(Vec2 worldPoint) = 0;
    virtual void Up(Vec2 worldPoint) = 0;
    virtual void Back() = 0;

    // Makes a ScriptedPointer the world's pointer source; nullptr when the world has no Input.
    static std::unique_ptr<PointerFeed> Scripted(World& world);
    // Events pushed to the window's SDL event queue, picked up by the runtime's next frame.
    static std::unique_ptr<PointerFeed> Window(World& world, DesktopRuntime& runtime);
};

}  // namespace clover
