#include "widgets/CustumSpriteAnimation.h"

#include "engine/core/World.h"

namespace clover {

void CustumSpriteAnimation::OnValidate() {
    // Each flag counts as 0 or 1, so a sum above 1 means a conflict, and all three are cleared.
    if (int(playSingleTime) + int(pingPong) + int(loop) > 1) {
        world().log().Error("Only One type Canbe Activated");
        playSingleTime = pingPong = loop = false;
    }
}

void CustumSpriteAnimation::Start() {
    if (Image* own = GetComponent<Image>()) myImg = Ref<Image>(own);
    AnimationStatus(playAnimation);
}

void CustumSpriteAnimation::AnimationStatus(bool action) {
    playAnimation = action;
    StopCoroutine_Custum();
    if (action && spriteAnimation.empty())
        world().log().Error("CustumSpriteAnimation on \"{}\" has no frames to play",
                            gameObject().name());
    running_ = StartRoutine(PlaySpriteAnimation());
}

void CustumSpriteAnimation::StopCoroutine_Custum() {
    if (running_) StopRoutine(running_);
    running_ = {};
}

void CustumSpriteAnimation::Show(size_t frame) {
    if (Image* img = myImg.Get()) img->sprite = spriteAnimation[frame];
}

Routine CustumSpriteAnimation::PlaySpriteAnimation() {
    // A repeating mode hands each run straight over to the next one; an empty list would spin
    // without ever waiting, so it plays nothing (the start said so in an error line).
    const float wait = spriteSwitchSpeed;
    // The wait was read once above, so a new spriteSwitchSpeed applies from the next run.
    do {
        if (!playAnimation || spriteAnimation.empty()) break;
        const size_t n = spriteAnimation.size();
        for (size_t i = 0; i < n && playAnimation; ++i) {
            Show(i);
            co_await WaitSeconds{wait};
        }
        if (playAnimation && pingPong) {
            // Stops at 1 because frame 0 belongs to the next forward pass; this also keeps the
            // unsigned index from wrapping below zero.
            for (size_t i = n - 1; i >= 1 && playAnimation; --i) {
                co_await WaitSeconds{wait};
                Show(i);
            }
        }
    } while (loop || pingPong);
    running_ = {};
}

}  // namespace clover
