#pragma once
// Marks a juice drum (its juice index, `myIndex`) or a juice glass (its juice pictures, one per
// drum index). A glass dragged over a drum fills with that drum's juice: its juice layer (the
// image of its first child) fills while the item's `juiceWorkingStart` is set, a fresh fill each
// time one ends; leaving the drum stops the fill where it is.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/DragOverReaction.h"

namespace clover {

class JuiceHandler : public Component, public DragOverReaction {
  public:
    int myIndex = -1;  // on a drum; a position in the shop's juice streams and in a glass's layers
    std::vector<SpriteRef> glassJuiceLayers;  // on a glass

    static void Describe(TypeBuilder<JuiceHandler>& b) {
        b.Field("myIndex", &JuiceHandler::myIndex)
            .Field("glassJuiceLayers", &JuiceHandler::glassJuiceLayers);
    }

    // Position of `sprite` in `glassJuiceLayers`, -1 when it is not there.
    int LayerIndexOf(const SpriteRef& sprite) const {
        for (size_t i = 0; i < glassJuiceLayers.size(); ++i)
            if (glassJuiceLayers[i] == sprite) return static_cast<int>(i);
        return -1;
    }

    // On a glass: over a drum, the fill starts; off it, it stops.
    void DraggedOver(GroundDetect& item, GameObject& other, bool entering) override;
    // Fills the glass with juice `index` (or stops the fill where it stands).
    void Work(GroundDetect& item, int index) override;
};

}  // namespace clover
