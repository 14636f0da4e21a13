/*
 * Sends the player to another scene, either by leaving a build index for the loading screen and
 * requesting that screen, or by requesting a named scene directly.
 */
#include "shell/LoadScene.h"

#include "audio/AudioManager.h"
#include "engine/core/World.h"
#include "shell/LoadingScene.h"

namespace clover {

void LoadScene::Describe(TypeBuilder<LoadScene>& b) {
    b.Op("LoadingScreenActivate", &LoadScene::LoadingScreenActivate)
        .Op("LoadNewScene", &LoadScene::LoadNewScene);
}

void LoadScene::LoadingScreenActivate(int ind) {
    world().log().Trace("Setting Ind : {}", ind);
    if (AudioManager* audio = AudioManager::Instance(world())) audio->Play("Clicked");
    // LoadingScene reads this index to know where to go next.
    LoadingScene::sceneInd(world()) = ind;
    world().RequestScene(LoadingScene::kBuildIndex);
}

void LoadScene::LoadNewScene(std::string _sceneName) {
    if (!_sceneName.empty()) world().RequestScene(_sceneName);
}

}  // namespace clover
