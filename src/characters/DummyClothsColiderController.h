#pragma once
// The dummy cloth spot (trigger collider): holds one dress item unfolded, or one item tagged
// "Weight", as its child. Empty again once it has no children (or when a dress is picked off it).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "items/DragAndDropBrimlo.h"

namespace clover {

class DummyClothsColiderController : public Component {
  public:
    bool hasDress = true;
    Ref<DragAndDropBrimlo> drag;

    // Where a dress hangs from the spot, by kind (canvas units), and its scale there.
    static constexpr Vec3 kMaleDressPlace{0, -250, 0};
    static constexpr float kMaleDressScale = 0.6f;
    static constexpr Vec3 kOtherDressPlace{-0.7f, -181.8f, 0};
    static constexpr float kOtherDressScale = 0.4f;
    static constexpr Vec3 kWeightPlace{0, -12.5f, 0};

    static void Describe(TypeBuilder<DummyClothsColiderController>& b) {
        b.Field("hasDress", &DummyClothsColiderController::hasDress)
            .Field("drag", &DummyClothsColiderController::drag)
            .Keep("hasDress");
    }

    void Start() override;
    void Update() override;
    void OnTriggerStay2D(Collider2D& other) override;
};

}  // namespace clover
