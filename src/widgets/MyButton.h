#pragma once
// A tappable scene object (it needs a collider) that sends one message by name to another object,
// optionally with a whole number (a door or stove index), and pulses: 1.1 at once, back to 1 after
// 0.2 s. Every tap sends and pulses; a tap during a pulse grows it again and the earlier reset
// still comes 0.2 s after the earlier tap.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class MyButton : public Component {
  public:
    Ref<GameObject> targetObject;
    std::string methodName;
    int parameterInt = -1;  // -1: the message carries no argument

    static void Describe(TypeBuilder<MyButton>& b) {
        b.Field("targetObject", &MyButton::targetObject)
            .Field("methodName", &MyButton::methodName)
            .Field("parameterInt", &MyButton::parameterInt);
    }

    void OnMouseDown() override;
    // A pulse cut short by hiding the button still ends at scale 1.
    void OnDisable() override;

  private:
    Routine ScaleAnim();
    int pulses_ = 0;  // pulses under way
};

}  // namespace clover
