#pragma once
// The splash picture: 3 seconds after it starts it goes to the loading screen, which then opens
// the scene chosen since launch (the main menu when nothing was chosen).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class SplashScreen : public Component {
  public:
    static constexpr float kSeconds = 3;

    static void Describe(TypeBuilder<SplashScreen>& b);
    void Start() override;
    void LoadMainMenu();
};

}  // namespace clover
