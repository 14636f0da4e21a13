/*
 * Shows or hides its own object, asking for the click sound first.
 */
#include "shell/PrivacyPolicy.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"

namespace clover {

void PrivacyPolicy::Describe(TypeBuilder<PrivacyPolicy>& b) {
    b.Op("OnEnablePolicy", &PrivacyPolicy::OnEnablePolicy)
        .Op("OnDisablePolicy", &PrivacyPolicy::OnDisablePolicy);
}

void PrivacyPolicy::OnEnablePolicy() {
    // A missing audio manager skips only the sound; the panel still opens. OnDisablePolicy works
    // the same way.
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
    gameObject().SetActive(true);
}

void PrivacyPolicy::OnDisablePolicy() {
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
    gameObject().SetActive(false);
}

}  // namespace clover
