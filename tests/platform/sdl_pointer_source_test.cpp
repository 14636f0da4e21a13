// The window's mouse, touches and back key as pointer events, and SDL's copies of them kept from
// counting twice.

#include <gtest/gtest.h>

#include <SDL.h>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "platform/sdl/SdlPointerSource.h"

namespace clover {
namespace {

// SDL_Event is a union, so the fields filled must be those of the event's type; motion ignores
// `button`. Pass SDL_TOUCH_MOUSEID as `which` to make SDL's mouse copy of a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not in points. The default touch
// id stands for a real touch device; SDL_MOUSE_TOUCHID marks a copy of the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero `repeat` is what SDL sends while a key is held down.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

using T = PointerEvent::Type;
// Mouse positions are multiplied by kScale, finger positions by kPixels: the point (10, 20)
// becomes (20, 40), and the fraction (0.5, 0.25) becomes (800, 225).
constexpr Vec2 kScale{2, 2}, kPixels{1600, 900};

TEST(SdlPointerSource, TurnsSdlEventsIntoPointerEvents) {
    struct Case {
        const char* what;
        SDL_Event event;
        // False when the event must give no pointer event at all; the expectations below it are
        // then not looked at.
        bool fed;
        T type;
        PointerDevice device;
        Vec2 position;
        bool mirrored;
    };
    // Copies are not dropped at this stage: they come out as ordinary events with `mirrored` set,
    // which leaves it to the reader of the events to count a touch once.
    const Case cases[] = {
        {"left press, points to pixels",
         Mouse(SDL_MOUSEBUTTONDOWN, 10, 20),
         true,
         T::Down,
         PointerDevice::Mouse,
         {20, 40},
         false},
        {"right button",
         Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT),
         false,
         {},
         {},
         {},
         false},
        {"mouse copy of a touch",
         Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID),
         true,
         T::Down,
         PointerDevice::Mouse,
         {20, 40},
         true},
        {"motion copy of a touch",
         Mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID),
         true,
         T::Move,
         PointerDevice::Mouse,
         {10, 10},
         true},
        {"finger, normalised to pixels",
         Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f),
         true,
         T::Down,
         PointerDevice::Finger,
         {800, 225},
         false},
        {"touch copy of the mouse",
         Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
         true,
         T::Down,
         PointerDevice::Finger,
         {800, 450},
         true},
        {"escape", Key(SDLK_ESCAPE), true, T::Back, PointerDevice::Mouse, {}, false},
        {"android back", Key(SDLK_AC_BACK), true, T::Back, PointerDevice::Mouse, {}, false},
        {"held key repeating", Key(SDLK_ESCAPE, 1), false, {}, {}, {}, false},
        {"another key", Key(SDLK_a), false, {}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh source for each case, because a source remembers what is held and drops a second
        // press of a button already down.
        SdlPointerSource source;
        source.Feed(c.event, kScale, kPixels);
        std::vector<PointerEvent> out;
        source.Poll(out);
        // Stops the test here if the count is wrong, since out[0] below needs an element.
        ASSERT_EQ(out.size(), c.fed ? 1u : 0u);
        if (!c.fed) continue;
        EXPECT_EQ(out[0].type, c.type);
        EXPECT_EQ(out[0].device, c.device);
        EXPECT_EQ(out[0].mirrored, c.mirrored);
        // A back key has no place on the screen, so its position is left unchecked.
        if (c.type != T::Back) {
            EXPECT_EQ(out[0].position, c.position);
        }
    }
}

TEST(SdlPointerSource, LosingFocusReleasesWhatIsHeld) {
    SdlPointerSource source;
    // With a scale of 1 the mouse positions pass through unchanged.
    source.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), {1, 1}, kPixels);
    source.Feed(Mouse(SDL_MOUSEMOTION, 30, 40), {1, 1}, kPixels);
    source.Feed(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), {1, 1}, kPixels);
    source.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40), {1, 1},
                kPixels);  // repeated after a focus change: dropped
    std::vector<PointerEvent> out;
    source.Poll(out);
    // The mouse press, the move and the finger press; the second mouse press adds nothing.
    EXPECT_EQ(out.size(), 3u);
    out.clear();
    // Each held pointer gets a release, the mouse first. The mouse's comes at (30, 40), where it
    // last moved, not at (10, 10), where it was pressed.
    source.ReleaseAll();
    source.Poll(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, T::Up);
    EXPECT_EQ(out[0].position, Vec2(30, 40));
    EXPECT_EQ(out[1].device, PointerDevice::Finger);
    out.clear();
    // The first call forgot what was held, so a second one must not release anything again.
    source.ReleaseAll();
    source.Poll(out);
    EXPECT_TRUE(out.empty());
}

// A touch arrives as a finger and as SDL's mouse copy of it: the Input service counts one press.
TEST(SdlPointerSource, OneTouchIsOnePress) {
    test::TestWorld w;
    Input* input = w->GetService<Input>();
    ASSERT_NE(input, nullptr);
    // Input owns the source, and the test keeps a reference to feed it by hand. What is fed takes
    // effect in the next frame.
    auto& source = input->UseSource<SdlPointerSource>();
    input->SetScreenSize(kPixels);
    // Both events mean the same spot: half of 1600 x 900 is (800, 450), where the mouse copy
    // lands.
    source.Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), {1, 1}, kPixels);
    source.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 800, 450, SDL_TOUCH_MOUSEID), {1, 1}, kPixels);
    w.Frames(1);
    EXPECT_TRUE(input->wentDown());
    // Counting the copy too would give 2.
    EXPECT_EQ(input->pointerCount(), 1);
    // Both releases are sent, as SDL would, and the count must come back to 0 with no pointer left
    // over from the copy.
    source.Feed(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), {1, 1}, kPixels);
    source.Feed(Mouse(SDL_MOUSEBUTTONUP, 800, 450, SDL_TOUCH_MOUSEID), {1, 1}, kPixels);
    w.Frames(1);
    EXPECT_TRUE(input->wentUp());
    EXPECT_EQ(input->pointerCount(), 0);
}

}  // namespace
}  // namespace clover
