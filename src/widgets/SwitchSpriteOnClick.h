#pragma once
// A two-state switch: each click clicks ("Switch") and turns the switch's look between `off` and
// `on`, lighting the light images while it is on. A look that is neither counts as on.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace clover {

class SwitchSpriteOnClick : public Component {
  public:
    SpriteRef off;
    SpriteRef on;
    std::vector<Ref<Image>> lightEffect;
    Ref<Image> myImage;  // run time: the object's own image, taken at start

    static void Describe(TypeBuilder<SwitchSpriteOnClick>& b) {
        b.Field("off", &SwitchSpriteOnClick::off)
            .Field("on", &SwitchSpriteOnClick::on)
            .Field("lightEffect", &SwitchSpriteOnClick::lightEffect)
            .Field("myImage", &SwitchSpriteOnClick::myImage)
            .Op("Clicked", &SwitchSpriteOnClick::Clicked);
    }

    void Start() override;
    void Clicked();
};

}  // namespace clover
