#pragma once
// A play scene's travel control: bound to a button, it goes through the loading screen to a build
// index, or straight to a scene by name.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class LoadScene : public Component {
  public:
    static void Describe(TypeBuilder<LoadScene>& b);

    // Index 1 is the loading screen itself and is never a target.
    void LoadingScreenActivate(int ind);
    // No loading screen; an empty name does nothing.
    void LoadNewScene(std::string _sceneName);
};

}  // namespace clover
