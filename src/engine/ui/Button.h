#pragma once
// A control the child taps. A press over the button's picture followed by a release over it is a
// click (see UiPointer). A click runs the bindings from the scene data in order — each calls a
// described operation by name on every component of its target object, with an optional argument —
// then the C++ listeners.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

namespace clover {

// The optional argument of a binding: absent or null (none), a whole number, a number, true/false
// or a string, written in the data as the plain JSON value.
struct BindingArgument {
    Value value;
};

template <>
struct Codec<BindingArgument> {
    static bool Read(const Json& j, BindingArgument& v, LoadContext& c);
    static Json Write(const BindingArgument& v, const DumpContext&);
};

// {"target": "Canvas/Door", "operation": "OpenDoor", "argument": 2}
struct ButtonBinding {
    Ref<GameObject> target;
    std::string operation;
    BindingArgument argument;

    static void Describe(RecordBuilder<ButtonBinding>& b) {
        b.Field("target", &ButtonBinding::target)
            .Field("operation", &ButtonBinding::operation)
            .Field("argument", &ButtonBinding::argument);
    }
};

class Button : public Component {
  public:
    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    // Local scale factor while held down (1: no feedback).
    float pressedScale = 0.95f;

    static void Describe(TypeBuilder<Button>& b) {
        b.Field("interactable", &Button::interactable)
            .Field("onClick", &Button::onClick)
            .Field("pressedScale", &Button::pressedScale)
            .Op("Click", &Button::Click);
    }

    // Error lines for bindings whose target has no component describing the operation, or whose
    // argument the operation cannot take.
    void OnValidate() override;
    void OnDisable() override;

    // Active, enabled and interactable.
    bool IsClickable() const { return isActiveAndEnabled() && interactable; }
    // Runs the bindings and listeners; nothing when not clickable. An error line for each binding
    // that reaches no operation.
    void Click();

    // Returns an id for RemoveListener.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }

    // The pointer went down on / left or came up from this button (the press feedback).
    void PressDown();
    void PressUp();
    bool pressed() const { return pressed_; }

  private:
    // False with the reason when the binding reaches no operation on its target.
    bool CheckBinding(const ButtonBinding& binding, std::string& why) const;

    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
    bool pressed_ = false;
    Vec3 scaleBeforePress_{};
    Vec3 scaleWhilePressed_{};
};

}  // namespace clover
