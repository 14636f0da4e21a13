/*
 * Each tap flips water and sound together, judged by whether the water is playing; without an
 * audio manager the water still flips.
 */
#include "locations/home/ShowerHead.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"

namespace clover {

void ShowerHead::ShowerClicked() {
    ParticleSystem* w = water.Get();
    if (!w) return;
    const bool running = w->IsPlaying();
    AudioManager* audio = AudioManager::Instance(world());
    if (running) {
        w->Stop();
        if (audio) audio->Stop("Shower");
    } else {
        w->Play();
        if (audio) audio->Play("Shower");
    }
}

}  // namespace clover
