#pragma once
// Where a scroll view may rest so that no control in it is cut by the edge of what shows (each lies
// wholly in sight or wholly out of it) or lies under a control that stays put over the view (the
// travel buttons). A control is what a child taps: an object with an enabled Button, or with an
// enabled component that takes taps on its collider (overrides OnMouseDown). Worked along one axis
// at a time, as the shifts of the content that are ruled out.

#include <vector>

namespace clover {

class GameObject;

struct Span {
    float lo = 0, hi = 0;
};

// Whether `o` is a control (active in the hierarchy, with a control component enabled).
bool IsControl(const GameObject& o);

// Rules out the shifts at which `control` lies across an edge of `visible`. One wider than
// `visible` is whole nowhere and rules out nothing.
void RuleOutEdgeCuts(Span control, Span visible, std::vector<Span>& ruledOut);
// Rules out the shifts at which `control` overlaps `cover`, which does not move.
void RuleOutCover(Span control, Span cover, std::vector<Span>& ruledOut);

// The shift nearest to 0 within `allowed` that lies in none of the open intervals `ruledOut`
// (touching one's end is fine; `slack` absorbs rounding). Of two as near, the positive one. 0
// clamped into `allowed` when every allowed shift is ruled out.
float NearestFreeShift(const std::vector<Span>& ruledOut, Span allowed, float slack);

}  // namespace clover
