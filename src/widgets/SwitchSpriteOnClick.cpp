/*
 * Flips a switch picture and sets its lights to match.
 */
#include "widgets/SwitchSpriteOnClick.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"

namespace clover {

void SwitchSpriteOnClick::Start() {
    if (Image* own = GetComponent<Image>()) myImage = Ref<Image>(own);
}

void SwitchSpriteOnClick::Clicked() {
    world().log().Trace("Clicked");
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Switch");
    Image* img = myImage.Get();
    // Taken before the sprite changes, because the lights use it too. Without an image it is
    // false, so the lights go off.
    const bool turnOn = img && img->sprite == off;
    if (img) img->sprite = turnOn ? on : off;
    for (Ref<Image>& light : lightEffect)
        if (Image* l = light.Get()) l->SetEnabled(turnOn);
}

}  // namespace clover
