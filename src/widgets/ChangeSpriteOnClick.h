#pragma once
// An image that shows the next of its sprites on every click (the first click shows the second
// sprite), at the sprite's own size. An object named exactly "Duck" quacks as it changes.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace clover {

class ChangeSpriteOnClick : public Component {
  public:
    Ref<Image> myImage;
    std::vector<SpriteRef> mySprites;
    int selectedImage = 0;  // run time: the sprite shown last

    static void Describe(TypeBuilder<ChangeSpriteOnClick>& b) {
        b.Field("myImage", &ChangeSpriteOnClick::myImage)
            .Field("mySprites", &ChangeSpriteOnClick::mySprites)
            .Field("selectedImage", &ChangeSpriteOnClick::selectedImage)
            .Op("BtnClicked", &ChangeSpriteOnClick::BtnClicked);
    }

    void BtnClicked();
};

}  // namespace clover
