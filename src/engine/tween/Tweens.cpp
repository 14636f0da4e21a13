/*
 * Holds tweens in reusable slots and moves them along game time. Creation fills a Record and
 * appends its slot to order_; OnPhase walks order_, and Advance waits out the delay, lets Begin
 * read the start value, then has Apply turn elapsed time into a value that Write puts on the
 * target. Stop only marks a record dead, and Compact frees the slot when no walk is under way.
 * Settle drives the same Advance with times it works out itself. Callbacks go through Call, which
 * sets the time that tweens created inside them count from.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace clover {

namespace {

// Timings compare with the same tolerance as delayed calls and routines: a tween due at 1 s is due
// on the frame whose game time is 1 s, whatever the rounding of the summed frame times.
constexpr double kTimeEpsilon = 1e-9;
constexpr size_t kMaxCreatedPerPass = 100000;
// Starts and ends a settle runs through at most (a chain of tweens that never ends stops there).
constexpr int kMaxSettleEvents = 10000;

float AxisOf(Vec3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
void SetAxis(Vec3& v, int i, float f) {
    (i == 0 ? v.x : i == 1 ? v.y : v.z) = f;
}

// Bit i of axes selects component i: value (5, 0, 0) with keep (1, 2, 3) and axes 1 gives (5, 2,
// 3).
Vec3 Masked(Vec3 value, Vec3 keep, uint8_t axes) {
    Vec3 out = keep;
    for (int i = 0; i < 3; ++i)
        if (axes & (1 << i)) SetAxis(out, i, AxisOf(value, i));
    return out;
}

}  // namespace

Tweens::Tweens(World& world) : world_(world) {}

// ---------------------------------------------------------------- creation

TweenHandle Tweens::Add(Record r, Functions f) {
    r.live = true;
    // A tween made in a callback counts from the moment the callback was due, not from the frame.
    // If a tween ends at 1.0 and the frame is at 1.016, a 0.5 s tween chained to it ends at 1.5.
    r.clock = inCallback_ ? callbackTime_ : world_.time().time();
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        // Compact has already raised the generation, so old handles to this slot do not match the
        // new tween.
        r.generation = records_[slot].generation;
        records_[slot] = std::move(r);
        functions_[slot] = std::move(f);
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.push_back(std::move(r));
        functions_.push_back(std::move(f));
    }
    order_.push_back(slot);
    return TweenHandle(this, slot, records_[slot].generation);
}

TweenHandle Tweens::Make(Kind kind, uint8_t axes, Transform& t, Vec3 end, float duration) {
    Record r;
    r.kind = kind;
    r.axes = axes;
    // The transform is kept as a plain pointer; the owner Ref tells whether its object still
    // exists, and Advance checks it before the pointer is used.
    r.owner = Ref<Entity>(&t.gameObject());
    r.transform = &t;
    r.key = &t;
    r.end = end;
    r.duration = duration;
    return Add(std::move(r));
}

TweenHandle Tweens::Move(Transform& t, Vec2 end, float d) {
    return Make(Kind::Position, kXY, t, Vec3(end), d);
}
TweenHandle Tweens::Move(Transform& t, Vec3 end, float d) {
    return Make(Kind::Position, kXYZ, t, end, d);
}
// The zeros are fillers: the mask makes Begin take those axes from the current value.
TweenHandle Tweens::MoveX(Transform& t, float x, float d) {
    return Make(Kind::Position, kX, t, {x, 0, 0}, d);
}
TweenHandle Tweens::MoveY(Transform& t, float y, float d) {
    return Make(Kind::Position, kY, t, {0, y, 0}, d);
}
TweenHandle Tweens::MoveLocal(Transform& t, Vec2 end, float d) {
    return Make(Kind::LocalPosition, kXY, t, Vec3(end), d);
}
TweenHandle Tweens::MoveLocal(Transform& t, Vec3 end, float d) {
    return Make(Kind::LocalPosition, kXYZ, t, end, d);
}
TweenHandle Tweens::MoveLocalX(Transform& t, float x, float d) {
    return Make(Kind::LocalPosition, kX, t, {x, 0, 0}, d);
}
TweenHandle Tweens::MoveLocalY(Transform& t, float y, float d) {
    return Make(Kind::LocalPosition, kY, t, {0, y, 0}, d);
}
TweenHandle Tweens::RotateLocal(Transform& t, Vec3 end, float d) {
    return Make(Kind::LocalRotation, kXYZ, t, end, d);
}
TweenHandle Tweens::RotateLocalZ(Transform& t, float z, float d) {
    return Make(Kind::LocalRotation, kZ, t, {0, 0, z}, d);
}
// The last argument goes in as the duration and SetSpeedBased makes it a speed: from 0° to 30° at
// 60 gives passes of 0.5 s.
TweenHandle Tweens::SwingLocalZ(Transform& t, float z, float degreesPerSecond) {
    return RotateLocalZ(t, z, degreesPerSecond)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::PingPong);
}
TweenHandle Tweens::Scale(Transform& t, float s, float d) {
    return Make(Kind::LocalScale, kXYZ, t, {s, s, s}, d);
}
TweenHandle Tweens::Scale(Transform& t, Vec3 end, float d) {
    return Make(Kind::LocalScale, kXYZ, t, end, d);
}
TweenHandle Tweens::Scale(Transform& t, Vec2 end, float d) {
    return Make(Kind::LocalScale, kXY, t, Vec3(end), d);
}
TweenHandle Tweens::ScaleX(Transform& t, float x, float d) {
    return Make(Kind::LocalScale, kX, t, {x, 0, 0}, d);
}
TweenHandle Tweens::ScaleY(Transform& t, float y, float d) {
    return Make(Kind::LocalScale, kY, t, {0, y, 0}, d);
}
TweenHandle Tweens::JumpLocal(Transform& t, Vec3 end, float height, int count, float d) {
    TweenHandle h = Make(Kind::Jump, kXYZ, t, end, d);
    Record* r = Find(h.slot_, h.generation_);
    r->jumpHeight = height;
    r->jumpCount = std::max(1, count);
    return h;
}
TweenHandle Tweens::JumpLocal(Transform& t, Vec2 end, float height, int count, float d) {
    TweenHandle h = JumpLocal(t, Vec3(end), height, count, d);
    Find(h.slot_, h.generation_)->axes = kXY;
    return h;
}

// The number travels in x. `get` is called once, in Begin, and `set` at each step; by default Kill
// finds the tween by the owner's address.
TweenHandle Tweens::Float(Entity& owner, std::function<float()> get, std::function<void(float)> set,
                          float end, float duration) {
    Record r;
    r.kind = Kind::Float;
    r.axes = kX;
    r.owner = Ref<Entity>(&owner);
    r.key = &owner;
    r.end = {end, 0, 0};
    r.duration = duration;
    return Add(std::move(r), Functions{std::move(get), std::move(set), {}, {}});
}

// ---------------------------------------------------------------- stopping

Tweens::Record* Tweens::Find(uint32_t slot, uint32_t generation) {
    if (slot >= records_.size()) return nullptr;
    Record& r = records_[slot];
    return r.live && r.generation == generation ? &r : nullptr;
}

const Tweens::Record* Tweens::Find(uint32_t slot, uint32_t generation) const {
    return const_cast<Tweens*>(this)->Find(slot, generation);
}

void Tweens::Stop(Record& r) {
    if (!r.live) return;
    r.live = false;
    ++deadInOrder_;
}

int Tweens::Kill(const void* key) {
    int n = 0;
    for (uint32_t slot : order_) {
        Record& r = records_[slot];
        if (r.live && r.key == key) {
            Stop(r);
            ++n;
        }
    }
    return n;
}

void Tweens::KillAll() {
    for (uint32_t slot : order_) Stop(records_[slot]);
}

bool Tweens::IsTweening(const void* key) const {
    return std::any_of(order_.begin(), order_.end(), [&](uint32_t slot) {
        const Record& r = records_[slot];
        return r.live && r.key == key;
    });
}

void Tweens::Compact() {
    // During a walk, erasing would shift the indices, and a freed slot could be refilled while
    // Advance still holds its record; the walk's end compacts instead.
    if (advancing_ > 0 || deadInOrder_ == 0) return;
    std::erase_if(order_, [this](uint32_t slot) {
        Record& r = records_[slot];
        if (r.live) return false;
        // Free the slot: stale handles stop matching, captured callbacks are released.
        uint32_t generation = r.generation + 1;
        r = Record();
        r.generation = generation;
        functions_[slot] = Functions();
        freeSlots_.push_back(slot);
        return true;
    });
    deadInOrder_ = 0;
}

// ---------------------------------------------------------------- running

void Tweens::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Tweens) return;
    Compact();
    const double now = world_.time().time();
    ++advancing_;
    // Tweens created by callbacks during the pass are appended and advanced in the same pass (up
    // to a bound, so that a chain of instant tweens that never ends cannot hang the frame).
    const size_t bound = order_.size() + kMaxCreatedPerPass;
    for (size_t i = 0; i < order_.size() && i < bound; ++i) {
        const uint32_t slot = order_[i];
        Advance(records_[slot], functions_[slot], now);
    }
    --advancing_;
    Compact();
}

// Returns the number of points in time visited, not the number of tweens. With two running tweens
// due to end at 1.2 and 1.5 it visits 1.2, moving both, then 1.5, and returns 2.
int Tweens::Settle(const std::function<bool(const Entity& owner)>& settles) {
    auto settling = [&](const Record& r) {
        // Endless tweens have no end to run to, so they stay where they are, as do those lasting
        // across visits.
        if (!r.live || r.passes < 0 || r.acrossVisits) return false;
        const Entity* owner = r.owner.Get();
        return owner && settles(*owner);
    };
    // When the tween next does something: starts (its length may follow from where it starts)
    // or ends.
    auto nextTime = [](const Record& r) {
        // Until Begin runs, the duration of a speed-based tween holds its speed, so only the start
        // can be foretold; the end is found on a later turn of the loop.
        if (!r.started) return r.clock + r.delay + (r.speedBased ? 0.0 : r.duration * r.passes);
        return r.startTime + (r.duration <= 0 ? 0.0 : static_cast<double>(r.duration) * r.passes);
    };
    // The timeline runs on from tween to tween, every tween moving with it, so that a callback
    // that stops another tween (the end of a pour stops the can emptying) finds it where waiting
    // would have: not run to its end first.
    Compact();
    ++advancing_;
    int ran = 0;
    for (int events = 0; events < kMaxSettleEvents; ++events) {
        double next = 0;
        bool any = false;
        for (uint32_t slot : order_) {
            const Record& r = records_[slot];
            if (!settling(r)) continue;
            const double t = nextTime(r);
            if (!any || t < next) next = t;
            any = true;
        }
        if (!any) break;
        const size_t bound = order_.size() + kMaxCreatedPerPass;
        for (size_t i = 0; i < order_.size() && i < bound; ++i) {
            const uint32_t slot = order_[i];
            // Asked again at each step, because an earlier callback may have stopped this tween or
            // destroyed its owner.
            if (settling(records_[slot])) Advance(records_[slot], functions_[slot], next);
        }
        ++ran;
    }
    --advancing_;
    Compact();
    return ran;
}

void Tweens::Call(const std::function<void()>& callback, double at) {
    // Saved and restored so that a callback run inside another leaves the outer one's time in
    // place.
    bool wasIn = inCallback_;
    double wasAt = callbackTime_;
    inCallback_ = true;
    callbackTime_ = at;
    callback();
    inCallback_ = wasIn;
    callbackTime_ = wasAt;
}

Vec3 Tweens::Read(const Record& r, const Functions& f) {
    switch (r.kind) {
        case Kind::Position:
            return r.transform->position();
        case Kind::LocalPosition:
        case Kind::Jump:
            return r.transform->localPosition();
        case Kind::LocalRotation:
            return r.transform->localEulerAngles();
        case Kind::LocalScale:
            return r.transform->localScale();
        case Kind::Float:
            return {f.get ? f.get() : 0.0f, 0, 0};
    }
    return {};
}

// Axes outside the mask are read back from the target at each write, so tweens on x and on y of
// one object can run side by side.
void Tweens::Write(Record& r, Functions& f, Vec3 v) {
    if (r.kind == Kind::Float) {
        if (f.set) f.set(v.x);
        return;
    }
    Transform& t = *r.transform;
    switch (r.kind) {
        case Kind::Position:
            if ((r.axes & kZ) || !t.parent()) {
                t.SetPosition(Masked(v, t.position(), r.axes));
            } else {
                // Through the parent's matrix for x and y only, so the local depth stays exactly
                // as it was.
                Vec3 world = Masked(v, t.position(), r.axes);
                Vec2 local = t.parent()->InverseTransformPoint(world.xy());
                t.SetLocalPosition(Vec3(local, t.localPosition().z));
            }
            break;
        case Kind::LocalPosition:
        case Kind::Jump:
            t.SetLocalPosition(Masked(v, t.localPosition(), r.axes));
            break;
        case Kind::LocalRotation:
            t.SetLocalEulerAngles(Masked(v, t.localEulerAngles(), r.axes));
            break;
        case Kind::LocalScale:
            t.SetLocalScale(Masked(v, t.localScale(), r.axes));
            break;
        case Kind::Float:
            break;
    }
}

// False means the start callback stopped the tween or destroyed its owner, and nothing more may be
// written.
bool Tweens::Begin(Record& r, Functions& f) {
    r.started = true;
    // The planned start, not the frame's time: with a delay over at 2.2 and a frame at 2.21, the
    // first step already shows 0.01 s of movement.
    r.startTime = r.clock + r.delay;
    const Vec3 current = Read(r, f);
    const Vec3 target = Masked(r.end, current, r.axes);
    r.a = r.from ? target : current;
    r.b = r.from ? current : target;
    r.end = r.b;  // exactly where a forward pass ends
    float distance = 0;
    if (r.kind == Kind::LocalRotation && !r.fullTurn) {
        Vec3 turn{};
        for (int i = 0; i < 3; ++i) {
            // From 350° to 10° the turn is +20°, so b becomes 370° and the interpolation does not
            // swing back through 180°.
            float d = DeltaAngle(AxisOf(r.a, i), AxisOf(r.b, i));
            SetAxis(turn, i, d);
            distance = std::max(distance, std::fabs(d));
        }
        r.b = r.a + turn;
    } else if (r.kind == Kind::LocalRotation) {
        for (int i = 0; i < 3; ++i)
            distance = std::max(distance, std::fabs(AxisOf(r.b, i) - AxisOf(r.a, i)));
    } else {
        distance = (r.b - r.a).Length();
    }
    // Distance 3 at speed 2 lasts 1.5 s; a speed of 0 or less gives duration 0, which Advance ends
    // at once.
    if (r.speedBased) r.duration = r.duration > 0 ? distance / r.duration : 0;
    if (f.onStart) {
        // Moved out first, so it runs once and stays alive during the call whatever happens to the
        // record's functions.
        std::function<void()> onStart = std::move(f.onStart);
        f.onStart = nullptr;
        Call(onStart, r.startTime);
        if (!r.live || !r.owner) {
            Stop(r);
            return false;
        }
    }
    return true;
}

void Tweens::Apply(Record& r, Functions& f, int pass, float u) {
    const bool back = (pass & 1) && (r.loop == LoopType::PingPong || r.loop == LoopType::ToAndFro);
    Vec3 v;
    switch (r.loop) {
        case LoopType::PingPong:
            // On a return pass a quarter done, OutQuad stands at 0.9375 of the way from a to b
            // here, the curve's value at 0.75. With ToAndFro it stands at 0.5625, having covered
            // 0.4375 of the way from b.
            v = Lerp(r.a, r.b, ApplyEase(r.ease, back ? 1 - u : u));
            break;
        case LoopType::ToAndFro:
            v = back ? Lerp(r.b, r.a, ApplyEase(r.ease, u)) : Lerp(r.a, r.b, ApplyEase(r.ease, u));
            break;
        case LoopType::Incremental:
            // With a = 0 and b = 10, pass 2 runs from 20 to 30.
            v = r.a + (r.b - r.a) * (static_cast<float>(pass) + ApplyEase(r.ease, u));
            break;
        default:
            v = Lerp(r.a, r.b, ApplyEase(r.ease, u));
            break;
    }
    if (r.kind == Kind::Jump) {
        float p = (r.loop == LoopType::PingPong && back) ? 1 - u : u;
        // Each hop is the parabola 4h(1 - h) times the height. With two hops, p = 0.25 gives h =
        // 0.5, the top, and p = 0.5 or 1 wraps to 0, back on the straight path.
        float hop = p * static_cast<float>(r.jumpCount);
        hop -= std::floor(hop);
        v.y += r.jumpHeight * 4 * hop * (1 - hop);
    }
    Write(r, f, v);
}

void Tweens::Advance(Record& r, Functions& f, double now) {
    if (!r.live) return;
    if (!r.owner) {  // the target is gone: stop quietly
        Stop(r);
        return;
    }
    if (!r.started) {
        if (now + kTimeEpsilon < r.clock + r.delay) return;
        if (!Begin(r, f)) return;
    }
    const double t = now - r.startTime;
    const double d = r.duration;
    if (d <= 0 || (r.passes > 0 && t + kTimeEpsilon >= d * r.passes)) {
        // The last pass decides the resting value: three passes end with index 2, an even one, so
        // PingPong rests on b; two passes rest on a.
        const int last = d <= 0 ? 0 : r.passes - 1;
        Apply(r, f, last, 1);
        const bool endsOnB =
            r.loop == LoopType::None || r.loop == LoopType::Loop ||
            ((r.loop == LoopType::PingPong || r.loop == LoopType::ToAndFro) && last % 2 == 0);
        // A turn the shortest way ends on the angle asked for, not on an equal one 360° away.
        if (r.kind == Kind::LocalRotation && endsOnB && r.ease != Ease::Punch) Write(r, f, r.end);
        // Stopped before the callback, so a handle already reads inactive inside it and the tween
        // cannot be killed a second time.
        Stop(r);
        if (f.onComplete) {
            std::function<void()> onComplete = std::move(f.onComplete);
            f.onComplete = nullptr;
            Call(onComplete, r.startTime + (d <= 0 ? 0 : d * r.passes));
        }
        return;
    }
    // At 1.3 s with passes of 0.5 s this is 2.6: pass 2, six tenths through.
    const double passes = t / d;
    const int pass = static_cast<int>(std::floor(passes));
    Apply(r, f, pass, static_cast<float>(passes - pass));
}

}  // namespace clover
