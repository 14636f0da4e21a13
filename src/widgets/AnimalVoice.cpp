/*
 * Plays the animal's sound and hops its body from the place stored on waking; without a body or
 * the tween service the sound still plays.
 */
#include "widgets/AnimalVoice.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace clover {

void AnimalVoice::Awake() {
    if (Transform* body = transform().Find("Body")) rest_ = body->localPosition();
}

void AnimalVoice::Speak() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play(soundName);
    Transform* body = transform().Find("Body");
    Tweens* tweens = world().GetService<Tweens>();
    if (!body || !tweens) return;
    // A tap in mid-hop finds the body raised, so the old tween ends before the body is put back.
    tweens->Kill(*body);
    body->SetLocalPosition(rest_);
    tweens->JumpLocal(*body, rest_, hopHeight, 1, 0.35f);
}

}  // namespace clover
