#pragma once
// A scroll view: the pointer drags its content inside the view (this object's own rectangle), with
// inertia after release and an elastic or hard edge. All lengths and velocities are in this
// object's local units (canvas units under a canvas). As it opens and whenever the screen changes,
// it moves its content the least it can (within the edges) so that the edge of what shows, the
// view on the screen below the banner's band, cuts none of the controls in it and none lies under a
// control that stays over the view (see ControlCuts.h); where the content already rests so, it
// stays. A drag by the finger is never moved on.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/FillGeometry.h"

namespace clover {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

template <>
struct EnumTraits<ScrollMovement> {
    static constexpr EnumMember members[] = {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}};
};

class ScrollRect : public Component {
  public:
    Ref<GameObject> content;  // moved by the drag; its rectangle is what must cover the view
    // The game switches horizontal scrolling off while the child drags an item out of the view.
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back inside the edge
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    // Moves the content on opening and on a new screen shape so no control is cut (see above).
    bool keepControlsWhole = true;

    static void Describe(TypeBuilder<ScrollRect>& b) {
        b.Field("content", &ScrollRect::content)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType)
            .Field("elasticity", &ScrollRect::elasticity)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate)
            .Field("keepControlsWhole", &ScrollRect::keepControlsWhole)
            .Op("StopMovement", &ScrollRect::StopMovement);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Driven by UiPointer; positions in world units.
    void BeginDrag(Vec2 worldPointer);
    void Drag(Vec2 worldPointer);
    void EndDrag();
    bool dragging() const { return dragging_; }
    // Moves the content for this frame: the drag, then inertia and the spring back at the edges.
    void Step(float dt);
    void StopMovement() { velocity_ = {}; }

    // Called by ScreenLayout once the screen's anchors are placed: the least move of the content,
    // per scrolling axis, after which no control is cut by the edge of what shows.
    void KeepControlsWhole();
    // The view's part that shows on the screen, below the banner's band, in local units.
    UiRect VisibleRect() const;

    Vec2 velocity() const { return velocity_; }
    // The view: this object's rectangle in its local units.
    UiRect ViewRect() const;
    // The content's rectangle in this object's local units (its axis-aligned bounds).
    UiRect ContentRect() const;

  private:
    Vec2 ToLocal(Vec2 world) const;
    // How far the content must move (per axis) to sit inside the view's edges.
    Vec2 EdgeOffset(Vec2 extraMove) const;
    // Moves the content by `delta` local units of this object.
    void MoveContent(Vec2 delta);

    bool dragging_ = false;
    Vec2 pointerLast_{};   // local units
    Vec2 pendingDrag_{};   // pointer movement not yet applied
    Vec2 rawOvershoot_{};  // unresisted drag past the edges, for the rubber band
    Vec2 velocity_{};
};

}  // namespace clover
