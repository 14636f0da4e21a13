/*
 * Delivers a script's pointer actions by one of two routes behind the same interface. ScriptedFeed
 * passes world points unchanged to a ScriptedPointer, while WindowFeed converts them to window
 * coordinates and queues SDL events. Both hold plain references, so a feed must not outlive the
 * world it was made for, nor a window feed its runtime.
 */
#include "app/PointerFeed.h"

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "platform/sdl/DesktopRuntime.h"

namespace clover {

namespace {

class ScriptedFeed : public PointerFeed {
  public:
    explicit ScriptedFeed(ScriptedPointer& p) : pointer_(p) {}
    void Down(Vec2 p) override { pointer_.Press(p); }
    void Move(Vec2 p) override { pointer_.Move(p); }
    void Up(Vec2 p) override { pointer_.Release(p); }
    void Back() override { pointer_.Back(); }

  private:
    ScriptedPointer& pointer_;  // owned by the Input service
};

class WindowFeed : public PointerFeed {
  public:
    WindowFeed(Input& input, DesktopRuntime& runtime) : input_(input), runtime_(runtime) {}
    void Down(Vec2 p) override { Button(SDL_MOUSEBUTTONDOWN, p); }
    void Up(Vec2 p) override { Button(SDL_MOUSEBUTTONUP, p); }
    void Move(Vec2 p) override {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        Vec2 at = Points(p);
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
        // Reports the left button as held on every move, whether or not Down came first.
        e.motion.state = SDL_BUTTON_LMASK;
        // SDL copies the event into its queue, so a local is enough; the `{}` above zeroes the
        // fields not set here.
        SDL_PushEvent(&e);
    }
    void Back() override {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }

  private:
    // Window coordinates of a world point (mouse events come in those, not in pixels).
    Vec2 Points(Vec2 world) const {
        // WorldToScreen gives pixels; dividing by pixels per point gives mouse units. At 2 pixels
        // per point, pixel 640 becomes 320.
        Vec2 px = input_.WorldToScreen(world);
        Vec2 ppp = runtime_.window().pixelsPerPoint();
        return {px.x / ppp.x, px.y / ppp.y};
    }
    void Button(Uint32 type, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        Vec2 at = Points(p);
        e.button.button = SDL_BUTTON_LEFT;
        // The state has to agree with the event type, so both come from `type`.
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        // The cast drops the fraction, so a point lands up to one unit towards zero.
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&e);
    }

    Input& input_;
    DesktopRuntime& runtime_;
};

}  // namespace

std::unique_ptr<PointerFeed> PointerFeed::Scripted(World& world) {
    Input* input = world.GetService<Input>();
    if (!input) return nullptr;
    // Changes the world: from here its Input reads the new ScriptedPointer.
    return std::make_unique<ScriptedFeed>(input->UseSource<ScriptedPointer>());
}

std::unique_ptr<PointerFeed> PointerFeed::Window(World& world, DesktopRuntime& runtime) {
    Input* input = world.GetService<Input>();
    if (!input) return nullptr;
    // Leaves the Input's source as it is, since these events travel through SDL.
    return std::make_unique<WindowFeed>(*input, runtime);
}

}  // namespace clover
