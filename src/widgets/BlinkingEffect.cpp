/*
 * Blinks by having PlayEffect schedule itself again.
 */
#include "widgets/BlinkingEffect.h"

namespace clover {

void BlinkingEffect::PlayEffect() {
    Image* a = first.Get();
    Image* b = second.Get();
    // Returning before Invoke ends the chain; setting the flag again needs a new PlayEffect call.
    if (!_playEffect) {
        if (a) a->SetEnabled(false);
        if (b) b->SetEnabled(false);
        return;
    }
    if (a) {
        const bool showFirst = !a->enabled();
        a->SetEnabled(showFirst);
        if (b) b->SetEnabled(!showFirst);
    }
    Invoke("PlayEffect", speed);
}

}  // namespace clover
