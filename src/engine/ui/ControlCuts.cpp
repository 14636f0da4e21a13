/*
 * Turns each conflict between a control and an edge or a cover into an open interval of content
 * shifts along one axis, then searches for the allowed shift closest to zero. The RuleOut
 * functions only append to the caller's vector, so intervals from many controls gather there
 * before NearestFreeShift reads them.
 */
#include "engine/ui/ControlCuts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace clover {

bool IsControl(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const auto& c : o.components())
        if (c->enabled() && (c->type().hasMouseDown || dynamic_cast<const Button*>(c.get())))
            return true;
    return false;
}

void RuleOutEdgeCuts(Span control, Span visible, std::vector<Span>& ruledOut) {
    if (control.hi - control.lo > visible.hi - visible.lo) return;
    // Shifted by s, the control straddles an edge when lo + s < edge < hi + s. A control at 8..12
    // against an edge at 10 rules out -2..2.
    for (float edge : {visible.lo, visible.hi})
        ruledOut.push_back({edge - control.hi, edge - control.lo});
}

void RuleOutCover(Span control, Span cover, std::vector<Span>& ruledOut) {
    // A control at 0..4 and a cover at 3..5 rule out -1..5; at either end the two just touch.
    ruledOut.push_back({cover.lo - control.hi, cover.hi - control.lo});
}

float NearestFreeShift(const std::vector<Span>& ruledOut, Span allowed, float slack) {
    // Shrinking both ends by slack lets a shift computed as an interval's end pass despite
    // rounding.
    auto free = [&](float shift) {
        return std::none_of(ruledOut.begin(), ruledOut.end(), [&](const Span& s) {
            return shift > s.lo + slack && shift < s.hi - slack;
        });
    };
    // std::clamp needs allowed.lo <= allowed.hi.
    const float rest = std::clamp(0.0f, allowed.lo, allowed.hi);
    // The nearest free shift lies at 0, at a bound or at the end of a ruled-out interval.
    std::vector<float> candidates{rest, allowed.lo, allowed.hi};
    for (const Span& s : ruledOut) {
        candidates.push_back(s.lo);
        candidates.push_back(s.hi);
    }
    bool found = false;
    float best = rest;
    for (float c : candidates) {
        if (!std::isfinite(c) || c < allowed.lo || c > allowed.hi || !free(c)) continue;
        const bool nearer =
            std::fabs(c) < std::fabs(best) || (std::fabs(c) == std::fabs(best) && c > best);
        // The first free candidate replaces best unconditionally, because rest may itself be ruled
        // out yet nearer to 0.
        if (!found || nearer) best = c;
        found = true;
    }
    return found ? best : rest;
}

}  // namespace clover
