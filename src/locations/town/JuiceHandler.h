#pragma once
// Marks a juice drum (its juice index, `myIndex`) or a juice glass (its juice pictures, one per
// drum index). A glass dragged over a drum fills with that drum's juice (see GroundDetect).

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class JuiceHandler : public Component {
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
};

}  // namespace clover
