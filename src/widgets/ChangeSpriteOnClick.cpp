/*
 * Steps through a sprite list, one per click.
 */
#include "widgets/ChangeSpriteOnClick.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"

namespace clover {

void ChangeSpriteOnClick::BtnClicked() {
    if (mySprites.empty()) {
        world().log().Error("ChangeSpriteOnClick on \"{}\": no sprites", gameObject().name());
        return;
    }
    ++selectedImage;
    // Wraps past the end: with three sprites, 2 becomes 3 and then 0. A negative or oversized
    // index set from outside also lands on 0.
    if (selectedImage < 0 || selectedImage >= static_cast<int>(mySprites.size())) selectedImage = 0;
    if (Image* img = myImage.Get()) {
        img->sprite = mySprites[static_cast<size_t>(selectedImage)];
        img->SetNativeSize();
    }
    if (gameObject().name() == "Duck")
        if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Duck");
}

}  // namespace clover
