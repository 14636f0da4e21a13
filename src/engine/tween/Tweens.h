#pragma once
// The tween service: timed changes of a transform, an image or any float, advanced once per frame
// (the Tweens phase) with scaled time.
//
// A tween waits for its delay, then takes its start value from the target, calls its start
// callback and runs its passes; when the last pass ends it calls its complete callback. Time is
// kept exactly: a tween created inside another tween's callback begins at the moment that callback
// stands for, not at the frame that noticed it, so chains of tweens land at the right times. A
// tween created during a frame (an Update, a delayed call) counts its time from that frame's game
// time.
//
// Targets are held by handle: a tween whose object (or owning component) is destroyed stops
// quietly. Kill(target) stops every tween of a target where it stands, without completing it and
// without callbacks.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/tween/TweenHandle.h"

namespace clover {

class Transform;
class World;

class Tweens : public Service {
  public:
    explicit Tweens(World& world);

    // ---- Transform tweens; the kill key is the transform. Units: those of the transform's space.
    // World position; the Vec2 forms leave z as it is.
    TweenHandle Move(Transform& t, Vec2 end, float duration);
    TweenHandle Move(Transform& t, Vec3 end, float duration);
    TweenHandle MoveX(Transform& t, float x, float duration);
    TweenHandle MoveY(Transform& t, float y, float duration);
    TweenHandle MoveLocal(Transform& t, Vec2 end, float duration);
    TweenHandle MoveLocal(Transform& t, Vec3 end, float duration);
    TweenHandle MoveLocalX(Transform& t, float x, float duration);
    TweenHandle MoveLocalY(Transform& t, float y, float duration);
    // Local Euler angles in degrees, each axis turning the shortest way (unless SetFullTurn); ends
    // on exactly `end`.
    TweenHandle RotateLocal(Transform& t, Vec3 end, float duration);
    TweenHandle RotateLocalZ(Transform& t, float z, float duration);
    // Endless back-and-forth turn between the current z angle and `z` at a speed, linear.
    TweenHandle SwingLocalZ(Transform& t, float z, float degreesPerSecond);
    // Local scale: uniform (all three axes), a vector, x and y only (Vec2), or one axis.
    TweenHandle Scale(Transform& t, float uniform, float duration);
    TweenHandle Scale(Transform& t, Vec3 end, float duration);
    TweenHandle Scale(Transform& t, Vec2 end, float duration);
    TweenHandle ScaleX(Transform& t, float x, float duration);
    TweenHandle ScaleY(Transform& t, float y, float duration);
    // Local position to `end` in `count` hops of `height` (local units) above the straight path.
    // The path follows the easing; the hops are even in time. The Vec2 form leaves z as it is.
    TweenHandle JumpLocal(Transform& t, Vec3 end, float height, int count, float duration);
    TweenHandle JumpLocal(Transform& t, Vec2 end, float height, int count, float duration);

    // ---- Any float, read and written through the two functions. The tween stops quietly when
    // `owner` is destroyed; the functions may use the owner freely. Kill key: the owner.
    TweenHandle Float(Entity& owner, std::function<float()> get, std::function<void(float)> set,
                      float end, float duration);

    // ---- Images (any component with `Color color` and `float fillAmount`); kill key: the image.
    template <class Image>
    TweenHandle Fade(Image& image, float alpha, float duration) {
        Image* p = &image;
        return Float(
            image, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration);
    }
    template <class Image>
    TweenHandle Fill(Image& image, float amount, float duration) {
        Image* p = &image;
        return Float(
            image, [p] { return p->fillAmount; }, [p](float f) { p->fillAmount = f; }, amount,
            duration);
    }

    // ---- Stopping. Each returns how many waiting or running tweens it stopped.
    int Kill(const Transform& target) { return Kill(static_cast<const void*>(&target)); }
    int Kill(const Entity& target) { return Kill(static_cast<const void*>(&target)); }
    int Kill(const void* key);
    void KillAll();

    // Runs every waiting or running tween that ends (no endless loop, not LastsAcrossVisits) and
    // whose owner `settles` on to its end at once, in the order of time, callbacks included, and
    // the tweens those callbacks make too: what the place shows after waiting until they are all
    // done. Returns how many starts and ends it ran through.
    int Settle(const std::function<bool(const Entity& owner)>& settles);

    bool IsTweening(const void* key) const;
    bool IsTweening(const Transform& t) const { return IsTweening(static_cast<const void*>(&t)); }
    bool IsTweening(const Entity& e) const { return IsTweening(static_cast<const void*>(&e)); }
    // Waiting or running tweens.
    size_t ActiveCount() const { return order_.size() - deadInOrder_; }

    void OnPhase(FramePhase phase) override;

  private:
    friend class TweenHandle;

    enum class Kind : uint8_t { Position, LocalPosition, LocalRotation, LocalScale, Jump, Float };
    enum Axis : uint8_t { kX = 1, kY = 2, kZ = 4, kXY = 3, kXYZ = 7 };

    struct Record {
        uint32_t generation = 1;
        bool live = false;
        bool started = false;
        bool from = false;
        bool speedBased = false;
        bool fullTurn = false;
        bool acrossVisits = false;  // never settled
        Kind kind = Kind::Float;
        uint8_t axes = kXYZ;
        Ease ease = kDefaultEase;
        LoopType loop = LoopType::None;
        int passes = 1;  // -1: endless
        int jumpCount = 1;
        float jumpHeight = 0;
        float delay = 0;
        float duration = 0;  // or a speed, until the start when speedBased
        double clock = 0;    // game time the delay counts from
        double startTime = 0;
        Ref<Entity> owner;
        Transform* transform = nullptr;  // owned by `owner` (its object); used only while it lives
        const void* key = nullptr;
        Vec3 end{};     // as asked
        Vec3 a{}, b{};  // the pass runs from a to b
    };
    // Kept apart from the records so that the per-frame walk stays within fewer cache lines.
    struct Functions {
        std::function<float()> get;
        std::function<void(float)> set;
        std::function<void()> onStart;
        std::function<void()> onComplete;
    };

    TweenHandle Make(Kind kind, uint8_t axes, Transform& t, Vec3 end, float duration);
    TweenHandle Add(Record r, Functions f = {});
    Record* Find(uint32_t slot, uint32_t generation);
    const Record* Find(uint32_t slot, uint32_t generation) const;
    void Advance(Record& r, Functions& f, double now);
    bool Begin(Record& r, Functions& f);
    void Apply(Record& r, Functions& f, int pass, float u);
    static Vec3 Read(const Record& r, const Functions& f);
    static void Write(Record& r, Functions& f, Vec3 v);
    void Stop(Record& r);
    void Compact();
    // Runs a callback as if at game time `at`: tweens it creates count their time from there.
    void Call(const std::function<void()>& callback, double at);

    World& world_;
    // Runs of 256 elements that never move: callbacks may add tweens while a pass holds
    // references to records.
    template <class T>
    class Chunks {
      public:
        T& operator[](size_t i) { return chunks_[i >> 8][i & 255]; }
        const T& operator[](size_t i) const { return chunks_[i >> 8][i & 255]; }
        size_t size() const { return size_; }
        void push_back(T v) {
            if ((size_ & 255) == 0) chunks_.push_back(std::make_unique<T[]>(256));
            (*this)[size_++] = std::move(v);
        }

      private:
        std::vector<std::unique_ptr<T[]>> chunks_;
        size_t size_ = 0;
    };

    // Indexed by slot, both.
    Chunks<Record> records_;
    Chunks<Functions> functions_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> order_;  // slots of waiting and running tweens, in creation order
    size_t deadInOrder_ = 0;
    int advancing_ = 0;
    bool inCallback_ = false;
    double callbackTime_ = 0;
};

}  // namespace clover
