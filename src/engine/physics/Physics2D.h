#pragma once
// The 2D physics of a world, on Box2D 2.4. Before each fixed step it pushes the transforms that
// changed to their bodies, steps Box2D, writes moving bodies back to their transforms, and then
// reports the step's overlaps to the components of both colliders' objects (and of the body's
// object when the body sits on an ancestor):
//   trigger enter / stay / exit  for pairs where at least one collider is a trigger,
//   collision enter / stay       for solid pairs (solid kinematic-static pairs included),
// only for pairs with at least one dynamic or kinematic body, and only for layers that meet in
// the project's layer matrix. Enter on the first step a pair overlaps, stay on every later step
// (asleep or not), exit on the first step it does not. A collider that is disabled, deactivated
// or destroyed (or whose body stops being simulated) ends its pairs: exit to both sides at once
// for the first three, on the next step for the last. Every component of an active object hears,
// enabled or not (so a disabled behaviour can switch itself on); an inactive object, or one being
// destroyed, hears nothing.
//
// The overlap set is kept here, not taken from Box2D's begin/end events alone: Box2D makes no
// contact between a kinematic and a static (or kinematic) body, lets kinematic bodies sleep,
// does not wake a body on SetTransform, ends contacts outside the step when a fixture is rebuilt
// or a body changes type, and has no per-fixture enable. So the set is made of Box2D's touching
// contacts plus this adapter's own overlap tests for kinematic and moved colliders, and a pair
// goes on unbroken through a fixture rebuild (rescale), a trigger flip or a body type change.
// After a trigger flip a pair reports stays of its new kind, without an enter; its exit (there is
// none for solid pairs) follows the kind it last reported.
//
// Callbacks run after the step, never inside Box2D; they may move, disable, create or destroy
// anything.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

class b2World;

namespace clover {

namespace detail {
class BodySync;
class ContactLedger;
class Queries;
struct Records;
}  // namespace detail

class Body2D;
class Collider2D;
class Component;
class GameObject;
class Transform;
class World;

struct RaycastHit2D {
    Collider2D* collider =
        nullptr;         // valid until something is destroyed; do not keep across frames
    Vec2 point{};        // where the ray enters the shape; the origin for a container
    Vec2 normal{};       // zero for a container
    float distance = 0;  // world units from the origin; 0 for a container
};

class Physics2D : public Service {
  public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // Queries never see this layer, whatever their mask.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // World units per second squared; (0, -9.81) to start with.
    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // The point pick: every collider hit by the ray from `origin` along `direction` for `distance`
    // world units. Colliders that contain the origin come first, the one drawn on top first (draw
    // order: depth-first child order over the roots; a later sibling and its subtree over an
    // earlier one, a child over its parent); then the others in ray order. Triggers count; disabled
    // colliders, inactive objects, non-simulated bodies and layer 2 never do.
    [[nodiscard]] std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                                    uint32_t layerMask = kAllLayers);
    // The colliders that contain `point`, topmost first.
    [[nodiscard]] std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                           uint32_t layerMask = kAllLayers);
    // The topmost collider that contains `point`, or nullptr.
    [[nodiscard]] Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);

    // Box2D works in a frame that moves with `frame`'s world position (the world's axes; nullptr:
    // the world itself), so that moving that object, a scroll view's content, moves none of the
    // bodies below it in Box2D: only the few outside it are moved. What the game sees (queries,
    // transforms, pairs) is the same in any frame.
    void SetFrame(GameObject* frame);
    const GameObject* frame() const;

    // Brings Box2D up to date with the transforms now. Each step and each query does this first.
    void SyncTransforms();

    void FixedStep() override;
    void OnPhase(FramePhase phase) override;
    void OnSceneUnloading() override;

    // Pairs being tracked now (touching or overlapping).
    size_t PairCount() const;
    // Where the last step's time went, in seconds.
    struct StepProfile {
        float sync = 0;       // transforms -> bodies (and fixtures rebuilt)
        float box2d = 0;      // Box2D's Step
        float writeBack = 0;  // bodies -> transforms
        float pairs = 0;      // contact notes, own overlap tests, the diff
        float dispatch = 0;   // the callbacks
    };
    const StepProfile& profile() const { return profile_; }
    // Checks the adapter's bookkeeping: the pairs against Box2D's touching contacts, the records
    // against each other, every body's and collider's component live. A fault stops the program.
    // Each step runs it in builds with CLOVER_ASSERT on (debug, sanitizers); elsewhere it does
    // nothing.
    void Validate() const;
    // Box2D itself: for measurements and tools. Game code goes through the components. (The
    // adapter never applies forces, so the world keeps no force clearing; whoever applies one
    // here clears it.)
    b2World& box2d();
    // Something may have woken a body (Body2D's setters): the next step looks at every body.
    void NoteWake();

    // ---- For Body2D and Collider2D
    void AddBody(Body2D& body);
    void RemoveBody(Body2D& body);
    void BodyTypeChanged(Body2D& body);
    void BodySimulatedChanged(Body2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ColliderShapeChanged(Collider2D& collider);
    void ColliderTriggerChanged(Collider2D& collider);
    // The live body that `collider` belongs to (nearest on its object or an ancestor), or nullptr.
    Body2D* BodyFor(const Collider2D& collider) const;
    bool ColliderContains(const Collider2D& collider, Vec2 point);

  private:
    class Hooks;  // Box2D's contact listener and filter

    World& world_;
    std::unique_ptr<b2World> b2world_;
    std::unique_ptr<detail::Records> records_;
    std::unique_ptr<detail::ContactLedger> ledger_;
    std::unique_ptr<detail::BodySync> sync_;
    std::unique_ptr<detail::Queries> queries_;
    std::unique_ptr<Hooks> hooks_;
    StepProfile profile_;
};

}  // namespace clover
