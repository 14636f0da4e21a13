/*
 * Turns SDL events into a queue of pointer events that Poll hands over in order of arrival. Feed
 * converts positions to output pixels and also tracks which real button and fingers are down and
 * where. ReleaseAll uses that state to queue the missing Up events, so they too reach the reader
 * through the next Poll. Mirrored copies are queued but leave the state alone.
 */
#include "platform/sdl/SdlPointerSource.h"

#include <SDL_touch.h>

namespace clover {

void SdlPointerSource::Push(PointerEvent::Type type, PointerDevice device, int64_t finger, Vec2 at,
                            bool mirrored) {
    PointerEvent e;
    e.type = type;
    e.device = device;
    e.finger = finger;
    e.position = at;
    e.mirrored = mirrored;
    queue_.push_back(e);
}

void SdlPointerSource::Feed(const SDL_Event& e, Vec2 pixelsPerPoint, Vec2 pixelSize) {
    using T = PointerEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return;
            // Mouse positions come in window coordinates: at 2 pixels per point, (100, 50) becomes
            // (200, 100).
            Vec2 at{e.button.x * pixelsPerPoint.x, e.button.y * pixelsPerPoint.y};
            bool copy = e.button.which == SDL_TOUCH_MOUSEID;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (!copy) {
                // Only changes count: a press or release repeated after a focus change is dropped.
                if (down == mouseDown_) return;
                mouseDown_ = down;
                mouseAt_ = at;
            }
            Push(down ? T::Down : T::Up, PointerDevice::Mouse, 0, at, copy);
            return;
        }
        case SDL_MOUSEMOTION: {
            Vec2 at{e.motion.x * pixelsPerPoint.x, e.motion.y * pixelsPerPoint.y};
            bool copy = e.motion.which == SDL_TOUCH_MOUSEID;
            if (!copy) mouseAt_ = at;
            Push(T::Move, PointerDevice::Mouse, 0, at, copy);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window: 0.25 across a 1920 pixel
            // output is 480.
            Vec2 at{e.tfinger.x * pixelSize.x, e.tfinger.y * pixelSize.y};
            bool copy = e.tfinger.touchId == SDL_MOUSE_TOUCHID;
            int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            T type = e.type == SDL_FINGERDOWN ? T::Down : e.type == SDL_FINGERUP ? T::Up : T::Move;
            // A copy must not enter fingers_, or ReleaseAll would later lift a finger that never
            // touched the screen.
            if (!copy) {
                if (type == T::Up)
                    fingers_.erase(id);
                else
                    fingers_[id] = at;
            }
            Push(type, PointerDevice::Finger, id, at, copy);
            return;
        }
        case SDL_KEYDOWN:
            // Key repeats are skipped, so holding the key down gives one Back.
            if (e.key.repeat == 0 &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                Push(T::Back, PointerDevice::Mouse, 0, {}, false);
            return;
        default:
            return;
    }
}

// Each Up is queued at the last known position. With mouseDown_ cleared, a real button release
// that arrives later is dropped by Feed as no change.
void SdlPointerSource::ReleaseAll() {
    if (mouseDown_) Push(PointerEvent::Type::Up, PointerDevice::Mouse, 0, mouseAt_, false);
    mouseDown_ = false;
    for (auto& [id, at] : fingers_)
        Push(PointerEvent::Type::Up, PointerDevice::Finger, id, at, false);
    fingers_.clear();
}

// Appends to `out`, keeping what it already holds; emptying the queue makes each event arrive
// once.
void SdlPointerSource::Poll(std::vector<PointerEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace clover
