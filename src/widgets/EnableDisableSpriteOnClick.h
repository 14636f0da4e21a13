#pragma once
// A group of images switched on and off together by a click ("Switch"); all follow the opposite
// of the first one.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace clover {

class EnableDisableSpriteOnClick : public Component {
  public:
    std::vector<Ref<Image>> workingImage;

    static void Describe(TypeBuilder<EnableDisableSpriteOnClick>& b) {
        b.Field("workingImage", &EnableDisableSpriteOnClick::workingImage)
            .Op("ImageClicked", &EnableDisableSpriteOnClick::ImageClicked);
    }

    void ImageClicked();
};

}  // namespace clover
