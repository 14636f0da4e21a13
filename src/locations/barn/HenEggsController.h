#pragma once
// A hen on her nest: a picture with a button. A tap makes her stand up or sit down. While she sits
// with no egg under her a timer runs, and when it runs out she lays an egg (a copy of `eggPrefab`)
// at `myEggPos`. The egg under a sitting hen is hers: its collider is switched off when she sits
// down on it and on again when she stands up. At the start the timer runs whatever she shows.
// Her nest holds one egg, so an egg taken from it comes home (from the bin) to the floor in front
// of the nest, not into it.

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Image;

class HenEggsController : public Component {
  public:
    SpriteRef sit;
    SpriteRef stand;
    Ref<GameObject> myEggPos;  // the egg, when there is one, is its only child
    PrefabRef eggPrefab;
    Ref<Image> myImage;
    float timeForNewEgg = 20;  // seconds
    float remainingTimeForEgg = 0;
    bool startTimmerForEgg = false;

    static void Describe(TypeBuilder<HenEggsController>& b);

    void Awake() override;
    void Start() override;
    void Update() override;
    void Clicked();

  private:
    void LayEgg();
    GameObject* Egg() const;
};

}  // namespace clover
