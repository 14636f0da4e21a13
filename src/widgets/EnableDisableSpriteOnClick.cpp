/*
 * Toggles a group of images as one.
 */
#include "widgets/EnableDisableSpriteOnClick.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"

namespace clover {

void EnableDisableSpriteOnClick::ImageClicked() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Switch");
    if (workingImage.empty()) return;
    Image* lead = workingImage.front().Get();
    // Worked out once, before the loop changes the first image too. If that image is missing, the
    // group is shown.
    const bool show = !(lead && lead->enabled());
    for (Ref<Image>& r : workingImage)
        if (Image* img = r.Get()) img->SetEnabled(show);
}

}  // namespace clover
