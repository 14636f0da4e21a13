#pragma once
// An egg holder: a trigger spot that takes one dropped egg (any item whose name contains "Egg")
// and shows it in its holder look (the egg's own image; the image on its first child is the loose
// look). Busy until the egg is taken away again.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class DragAndDropBrimlo;

class EggCollisionHandling : public Component {
  public:
    bool isbusy = false;
    Ref<DragAndDropBrimlo> tempDrag;

    static void Describe(TypeBuilder<EggCollisionHandling>& b);

    void Awake() override;
    // An egg the holder held when the child left is back in it: in its holder look again.
    void Start() override;
    void Update() override;
    void OnTriggerStay2D(Collider2D& other) override;

  private:
    static void Hold(GameObject& egg);
};

}  // namespace clover
