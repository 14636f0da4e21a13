#pragma once
// Root of a scene's picture tree. Its transform is scaled so that its children are measured in
// canvas units (project.json: canvasUnitsPerWorldUnit, normally 100 per world unit).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Canvas : public Component {
  public:
    // Sets the local scale to 1 / canvasUnitsPerWorldUnit when the canvas wakes. Off: the scale
    // from the scene data is kept.
    bool scaleToCanvasUnits = true;
    // Root trees with a higher order draw (and take the pointer) over lower ones; roots without an
    // enabled canvas count as 0, ties keep scene order.
    int sortingOrder = 0;

    static void Describe(TypeBuilder<Canvas>& b) {
        b.Field("scaleToCanvasUnits", &Canvas::scaleToCanvasUnits)
            .Field("sortingOrder", &Canvas::sortingOrder);
    }

    void Awake() override;
    void ApplyScale();
};

}  // namespace clover
