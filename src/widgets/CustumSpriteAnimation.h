#pragma once
// Plays a list of sprites frame by frame on the object's image: once (no mode, or playSingleTime),
// in a loop, or forwards and backwards. At most one mode flag may be set. Only one run of frames is
// ever in progress; stopping it leaves the image on the frame it shows. Started with no frames, it
// plays nothing and writes an error line.

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace clover {

class CustumSpriteAnimation : public Component {
  public:
    Ref<Image> myImg;  // the object's own image, taken at start
    std::vector<SpriteRef> spriteAnimation;
    bool playSingleTime = false;
    bool pingPong = false;
    bool loop = false;
    bool playAnimation = false;      // frames advance while true
    float spriteSwitchSpeed = 0.5f;  // seconds per frame

    static void Describe(TypeBuilder<CustumSpriteAnimation>& b) {
        b.Field("myImg", &CustumSpriteAnimation::myImg)
            .Field("spriteAnimation", &CustumSpriteAnimation::spriteAnimation)
            .Field("playSingleTime", &CustumSpriteAnimation::playSingleTime)
            .Field("pingPong", &CustumSpriteAnimation::pingPong)
            .Field("loop", &CustumSpriteAnimation::loop)
            .Field("playAnimation", &CustumSpriteAnimation::playAnimation)
            .Field("spriteSwitchSpeed", &CustumSpriteAnimation::spriteSwitchSpeed)
            .Op("AnimationStatus", &CustumSpriteAnimation::AnimationStatus)
            .Op("StopCoroutine_Custum", &CustumSpriteAnimation::StopCoroutine_Custum);
    }

    void OnValidate() override;
    void Start() override;
    // Sets playAnimation and starts again from frame 0 (or just stops, for false).
    void AnimationStatus(bool action);
    // Stops the running frames where they are; playAnimation stays as it is.
    void StopCoroutine_Custum();

  private:
    Routine PlaySpriteAnimation();
    void Show(size_t frame);

    RoutineHandle running_;
};

}  // namespace clover
