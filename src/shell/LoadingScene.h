#pragma once
// The loading screen between every two scenes: the bar fills to half in 2 s, an interstitial is
// asked for, the bar fills the rest in 2 s and the scene in sceneInd opens. Shows `loadingAd`
// when the network is reachable (an ad may follow), `loading` when not.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Image;

class LoadingScene : public Component {
  public:
    static constexpr int kBuildIndex = 1;
    static constexpr float kHalfSeconds = 2;
    static constexpr float kFanDegreesPerFrame = -5;

    Ref<Image> fillBar;
    Ref<GameObject> loading;
    Ref<GameObject> loadingAd;
    Ref<GameObject> fan;

    // The build index to open next, for the whole run: 0 at launch, written before loading index 1.
    static int& sceneInd(World& world);

    static void Describe(TypeBuilder<LoadingScene>& b);
    void Start() override;
    void Update() override;
    // The second half of the bar, then the target scene.
    void ComplateLoading();
};

}  // namespace clover
