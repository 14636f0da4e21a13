#pragma once
// The button that opens and closes the character panel (the grid holding the characters not in
// play). The panel starts closed.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class CharacterIcon : public Component {
  public:
    Ref<GameObject> grid;

    static void Describe(TypeBuilder<CharacterIcon>& b) {
        b.Field("grid", &CharacterIcon::grid).Op("IconClicked", &CharacterIcon::IconClicked);
    }

    void Start() override;
    void IconClicked();
};

}  // namespace clover
