/*
 * Sets the canvas's local scale to the reciprocal of the project's units per world unit: 100 gives
 * 0.01.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"

namespace clover {

void Canvas::Awake() {
    if (scaleToCanvasUnits) ApplyScale();
}

void Canvas::ApplyScale() {
    float perUnit = world().project().canvasUnitsPerWorldUnit;
    // Zero or less has no usable reciprocal, so the present scale stays.
    if (perUnit <= 0) return;
    float s = 1.0f / perUnit;
    transform().SetLocalScale({s, s, s});
}

}  // namespace clover
