#pragma once
// Blinks one image every `speed` seconds, or swaps it with a partner image so that exactly one of
// the two shows. Once _playEffect is cleared, the next step hides both and the blinking ends.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace clover {

class BlinkingEffect : public Component {
  public:
    Ref<Image> first;
    Ref<Image> second;   // may be none
    float speed = 0.5f;  // seconds per step
    bool _playEffect = true;

    static void Describe(TypeBuilder<BlinkingEffect>& b) {
        b.Field("first", &BlinkingEffect::first)
            .Field("second", &BlinkingEffect::second)
            .Field("speed", &BlinkingEffect::speed)
            .Field("_playEffect", &BlinkingEffect::_playEffect)
            .Op("PlayEffect", &BlinkingEffect::PlayEffect);
    }

    void Start() override { PlayEffect(); }
    // One step; each call schedules its own next step.
    void PlayEffect();
};

}  // namespace clover
