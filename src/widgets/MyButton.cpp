#include "widgets/MyButton.h"

#include "engine/core/World.h"

namespace clover {

namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.2f;
}  // namespace

void MyButton::OnMouseDown() {
    if (GameObject* target = targetObject.Get()) {
        if (parameterInt == -1) {
            target->SendMessage(methodName);
        } else {
            target->SendMessage(methodName, Value(parameterInt));
        }
    } else {
        world().log().Error("MyButton on \"{}\": no target object for \"{}\"", gameObject().name(),
                            methodName);
    }
    StartRoutine(ScaleAnim());
}

Routine MyButton::ScaleAnim() {
    transform().SetLocalScale({kPulseScale, kPulseScale, 1});
    co_await WaitSeconds{kPulseSeconds};
    transform().SetLocalScale({1, 1, 1});
}

}  // namespace clover
