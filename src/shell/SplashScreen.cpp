/*
 * Waits kSeconds, then requests the loading scene, leaving sceneInd alone so the index already
 * stored decides what follows.
 */
#include "shell/SplashScreen.h"

#include "engine/core/World.h"
#include "shell/LoadingScene.h"

namespace clover {

void SplashScreen::Describe(TypeBuilder<SplashScreen>& b) {
    b.Op("LoadMainMenu", &SplashScreen::LoadMainMenu);
}

void SplashScreen::Start() {
    Invoke("LoadMainMenu", kSeconds);
}

void SplashScreen::LoadMainMenu() {
    world().RequestScene(LoadingScene::kBuildIndex);
}

}  // namespace clover
