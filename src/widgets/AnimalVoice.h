#pragma once
// An animal answers a tap: it calls out (its named sound) and its body, the child named "Body",
// gives a little hop. Bound to the animal's MyButton; any place's animals may use it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class AnimalVoice : public Component {
  public:
    std::string soundName;
    float hopHeight = 24;  // local units of the body

    static void Describe(TypeBuilder<AnimalVoice>& b) {
        b.Field("soundName", &AnimalVoice::soundName)
            .Field("hopHeight", &AnimalVoice::hopHeight)
            .Op("Speak", &AnimalVoice::Speak);
    }

    void Awake() override;
    void Speak();

  private:
    Vec3 rest_{};  // the body's place, where every hop lands
};

}  // namespace clover
