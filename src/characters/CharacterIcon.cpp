/*
 * Hides the character panel at start, then flips it between shown and hidden at every click, with
 * a click sound.
 */
#include "characters/CharacterIcon.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"

namespace clover {

void CharacterIcon::Start() {
    if (GameObject* g = grid.Get()) g->SetActive(false);
}

void CharacterIcon::IconClicked() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
    if (GameObject* g = grid.Get()) g->SetActive(!g->activeInHierarchy());
}

}  // namespace clover
