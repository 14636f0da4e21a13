/*
 * Turns raw pointer events into one primary pointer and the presses it makes on UI targets and
 * colliders. In the Input phase, OnPhase polls the source and Apply folds each event into the list
 * of held pointers, whose first entry is the primary, recording the primary's changes as steps. In
 * the Clicks phase those steps are replayed in order, in world coordinates. Input has to run
 * before Clicks in a frame, since it also discards the steps left over.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

namespace clover {

namespace {
// What a camera shows when the scene has none: a new Camera's view at the origin.
constexpr float kDefaultOrthographicSize = 5.4f;
}  // namespace

Input::Input(World& world) : world_(world) {}

PointerSource* Input::SetSource(std::unique_ptr<PointerSource> source) {
    source_ = std::move(source);
    return source_.get();
}

void Input::SetMultiTouch(bool on) {
    multiTouch_ = on;
    // The primary stays held. Later moves and releases of the dropped fingers find no entry and
    // are ignored.
    if (!on && down_.size() > 1) down_.resize(1);
}

void Input::SetScreenSize(Vec2 pixels) {
    // Written as negated comparisons so that NaN is refused too; the height becomes a divisor in
    // ScreenToWorld.
    if (!(pixels.x > 0) || !(pixels.y > 0)) {
        world_.log().Error("Input: screen size {} × {} must be positive; keeping {} × {}", pixels.x,
                           pixels.y, screenSize_.x, screenSize_.y);
        return;
    }
    screenSize_ = pixels;
}

Camera* Input::MainCamera() const {
    // Camera::Main searches every component; the answer is kept while that camera stays usable.
    Camera* c = camera_.Get();
    if (!c || !c->gameObject().activeInHierarchy() || c->gameObject().destroyPending()) {
        c = Camera::Main(world_);
        camera_ = c;
    }
    return c;
}

Vec2 Input::ScreenToWorld(Vec2 screen) const {
    if (const Camera* cam = MainCamera()) return cam->ScreenToWorld(screen, screenSize_);
    // Pixels per world unit: a height of 1080 gives 1080 / 10.8 = 100. On 1920 × 1080, pixel
    // (1060, 440) becomes world (1, 1), as screen y grows downwards.
    const float ppu = screenSize_.y / (2 * kDefaultOrthographicSize);
    return {(screen.x - screenSize_.x * 0.5f) / ppu, -(screen.y - screenSize_.y * 0.5f) / ppu};
}

Vec2 Input::WorldToScreen(Vec2 world) const {
    if (const Camera* cam = MainCamera()) return cam->WorldToScreen(world, screenSize_);
    const float ppu = screenSize_.y / (2 * kDefaultOrthographicSize);
    return {screenSize_.x * 0.5f + world.x * ppu, screenSize_.y * 0.5f - world.y * ppu};
}

std::vector<Input::Pointer>::iterator Input::FindPointer(const PointerEvent& e) {
    return std::find_if(down_.begin(), down_.end(), [&](const Pointer& p) {
        // A mouse has a single entry whatever finger number its events carry.
        return p.device == e.device && (e.device == PointerDevice::Mouse || p.finger == e.finger);
    });
}

void Input::Apply(const PointerEvent& e) {
    if (e.mirrored) return;
    const Vec2 screen = e.type == PointerEvent::Type::Back ? Vec2{}
                        : e.inWorld                        ? WorldToScreen(e.position)
                                                           : e.position;
    auto it = FindPointer(e);
    // The release of a held pointer bypasses the capture; if it were swallowed, the pointer would
    // stay in the list and block later presses.
    const bool releaseOfHeld = e.type == PointerEvent::Type::Up && it != down_.end();
    if (capture_ && !releaseOfHeld && capture_(e, screen)) return;
    if (e.type == PointerEvent::Type::Back) {
        backWentDown_ = true;
        return;
    }
    switch (e.type) {
        case PointerEvent::Type::Down: {
            if (it != down_.end()) return;  // already down
            if (!multiTouch_ && !down_.empty()) return;
            down_.push_back({e.device, e.finger, screen});
            if (down_.size() == 1) {
                position_ = screen;
                wentDown_ = true;
                steps_.push_back({Step::Kind::Down, screen});
            }
            return;
        }
        case PointerEvent::Type::Move: {
            if (it == down_.end()) {
                if (e.device == PointerDevice::Mouse && down_.empty())
                    position_ = screen;  // hovering
                return;
            }
            it->screen = screen;
            if (it != down_.begin()) return;
            position_ = screen;
            // Successive moves merge into the latest position, but a move right after a press
            // starts its own step, so the press keeps its place.
            if (!steps_.empty() && steps_.back().kind == Step::Kind::Move)
                steps_.back().screen = screen;
            else
                steps_.push_back({Step::Kind::Move, screen});
            return;
        }
        case PointerEvent::Type::Up: {
            if (it == down_.end()) return;  // a finger that never counted
            // Must be worked out before the erase, which invalidates the iterator.
            const bool primary = it == down_.begin();
            down_.erase(it);
            if (!primary) return;
            if (down_.empty()) {
                position_ = screen;
                wentUp_ = true;
                steps_.push_back({Step::Kind::Up, screen});
            } else {
                // The longest-held remaining finger takes over as a move, not a release. With A
                // then B down, lifting A moves the pointer to B, and only lifting B records Up.
                position_ = down_.front().screen;
                steps_.push_back({Step::Kind::Move, position_});
            }
            return;
        }
        case PointerEvent::Type::Back:
            return;
    }
}

bool Input::ColliderClick(Vec2 world) {
    Physics2D* physics = world_.GetService<Physics2D>();
    if (!physics) return false;
    Collider2D* hit = physics->OverlapPoint(world);
    if (!hit) return false;
    GameObject& o = hit->gameObject();
    Ref<GameObject> keep(&o);
    bool control = false;
    const size_t n = o.components().size();
    // A handler may destroy the object or change its components, so both are checked again before
    // each access. Components appended during the loop lie beyond n and get no call.
    for (size_t i = 0; i < n && keep && i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (!c->isActiveAndEnabled() || o.destroyPending()) continue;
        control = control || c->type().hasMouseDown;
        c->OnMouseDown();
    }
    return control;
}

void Input::Clicks() {
    // The UI's handlers may reach the input again; work on this frame's list as it stands.
    std::vector<Step> steps = std::move(steps_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    steps_.clear();
    for (const Step& s : steps) {
        const Vec2 world = ScreenToWorld(s.screen);
        switch (s.kind) {
            case Step::Kind::Down:
                // A press taken by the UI target never reaches the collider beneath it.
                pressOnControl_ = (targets_.down && targets_.down(world)) || ColliderClick(world);
                break;
            case Step::Kind::Move:
                if (targets_.move) targets_.move(world);
                break;
            case Step::Kind::Up:
                if (targets_.up) targets_.up(world);
                break;
        }
    }
}

void Input::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        // These flags last one frame, and are reset even when there is no source.
        wentDown_ = wentUp_ = backWentDown_ = false;
        steps_.clear();
        if (!source_) return;
        events_.clear();
        source_->Poll(events_);
        for (const PointerEvent& e : events_) Apply(e);
    } else if (phase == FramePhase::Clicks) {
        Clicks();
    }
}

}  // namespace clover
