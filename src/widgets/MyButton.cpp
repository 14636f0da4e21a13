/*
 * Turns a tap into a named message and a short pulse, with pulses_ counting the pulses not yet
 * finished.
 */
#include "widgets/MyButton.h"

#include "engine/core/World.h"

namespace clover {

namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;
}  // namespace

void MyButton::OnMouseDown() {
    if (GameObject* target = targetObject.Get()) {
        // Only -1 means no argument; 0 is sent as a number, so index 0 can be addressed.
        if (parameterInt == -1) {
            target->SendMessage(methodName);
        } else {
            target->SendMessage(methodName, Value(parameterInt));
        }
    } else {
        world().log().Error("MyButton on \"{}\": no target object for \"{}\"", gameObject().name(),
                            methodName);
    }
    // A message may hide the button itself (a door picture that swaps for its other picture).
    if (isActiveAndEnabled()) StartRoutine(ScaleAnim());
}

Routine MyButton::ScaleAnim() {
    ++pulses_;
    transform().SetLocalScale({kPulseScale, kPulseScale, 1});
    co_await WaitSeconds{kPulseSeconds};
    --pulses_;
    transform().SetLocalScale({1, 1, 1});
}

void MyButton::OnDisable() {
    // With no pulse under way the scale is left as it is.
    if (pulses_ == 0) return;
    pulses_ = 0;
    transform().SetLocalScale({1, 1, 1});
}

}  // namespace clover
