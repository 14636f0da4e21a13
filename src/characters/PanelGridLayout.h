#pragma once
// Lays out the children of the character panel's grid in its places, in child order: child i stands
// at firstPlace + i × step (local units of the grid). A character dropped onto the grid joins as
// the last child and so takes the next free place; when one leaves, those after it move up.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class PanelGridLayout : public Component {
  public:
    Vec2 firstPlace{};
    Vec2 step{100, 0};

    static void Describe(TypeBuilder<PanelGridLayout>& b) {
        b.Field("firstPlace", &PanelGridLayout::firstPlace).Field("step", &PanelGridLayout::step);
    }

    void Update() override;
};

}  // namespace clover
