/*
 * Reads and writes the arguments of click bindings, checks the bindings, and carries out clicks
 * and the press effect. OnValidate reports bindings that could not work, using the same check that
 * Click uses to explain a failed call. A click runs the bindings first and then the listeners
 * added from code. PressDown and PressUp form a pair around the pressed scale, with pressed_
 * making repeated calls harmless.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"

namespace clover {

// Whole numbers must be tested before numbers in general, since both tests accept them: 3 is
// stored as an int and 3.0 as a float.
bool Codec<BindingArgument>::Read(const Json& j, BindingArgument& v, LoadContext& c) {
    if (j.is_null())
        v.value = std::monostate{};
    else if (j.is_boolean())
        v.value = j.get<bool>();
    else if (j.is_number_integer())
        v.value = j.get<int>();
    else if (j.is_number())
        v.value = j.get<float>();
    else if (j.is_string())
        v.value = j.get<std::string>();
    else
        return c.Fail("expected a whole number, a number, true/false, a string or null, got " +
                      JsonTypeName(j));
    return true;
}

Json Codec<BindingArgument>::Write(const BindingArgument& v, const DumpContext&) {
    return std::visit(
        [](const auto& x) -> Json {
            // The empty alternative is written as null, which Read turns back into the empty
            // alternative.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>)
                return Json();
            else
                return Json(x);
        },
        v.value);
}

namespace {

// Int and float arguments are accepted for either numeric kind, and an operation without an
// argument accepts whatever the binding holds.
bool ArgumentFits(ArgKind kind, const Value& v) {
    switch (kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Int:
        case ArgKind::Float:
            return std::holds_alternative<int>(v) || std::holds_alternative<float>(v);
        case ArgKind::Bool:
            return std::holds_alternative<bool>(v);
        case ArgKind::String:
            return std::holds_alternative<std::string>(v);
    }
    return false;
}

}  // namespace

// One component with a fitting operation is enough. why is written only when the result is false.
bool Button::CheckBinding(const ButtonBinding& binding, std::string& why) const {
    GameObject* target = binding.target.Get();
    if (!target) {
        why = "has no target";
        return false;
    }
    // Tells the two failures apart: the operation exists but the argument does not fit, or no
    // component has it.
    bool described = false;
    for (auto& c : target->components()) {
        const OperationInfo* op = c->type().FindOperation(binding.operation);
        if (!op) continue;
        described = true;
        if (ArgumentFits(op->arg, binding.argument.value)) return true;
    }
    why = described ? fmt::format("argument {} does not fit \"{}\" on \"{}\"",
                                  ValueToString(binding.argument.value), binding.operation,
                                  target->name())
                    : fmt::format("no component of \"{}\" has the operation \"{}\"", target->name(),
                                  binding.operation);
    return false;
}

// Only logs; a faulty binding stays in the list and is still tried on a click.
void Button::OnValidate() {
    std::string why;
    for (size_t i = 0; i < onClick.size(); ++i)
        if (!CheckBinding(onClick[i], why))
            world().log().Error("Button on \"{}\": onClick[{}] {}", world().PathOf(&gameObject()),
                                i, why);
}

// A button disabled while held down would otherwise keep its pressed scale.
void Button::OnDisable() {
    PressUp();
}

void Button::Click() {
    if (!IsClickable()) return;
    // A handler may change the bindings, the listeners or destroy this button: work on copies.
    const std::vector<ButtonBinding> bindings = onClick;
    const std::string path = world().PathOf(&gameObject());
    for (size_t i = 0; i < bindings.size(); ++i) {
        const ButtonBinding& b = bindings[i];
        GameObject* target = b.target.Get();
        if (!target) {
            world().log().Error("Button on \"{}\": onClick[{}] has no target", path, i);
            continue;
        }
        // Like a binding made in the editor, the call reaches the target's components whether or
        // not they are enabled.
        std::vector<Ref<Component>> comps;
        // Collected as references before any call, because an operation may add or destroy
        // components of the target while they are being called.
        for (auto& c : target->components())
            if (c->type().FindOperation(b.operation)) comps.emplace_back(c.get());
        int taken = 0;
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c) continue;
            if (c->type().FindOperation(b.operation)->call(*c, b.argument.value)) ++taken;
        }
        // It is an error only if no component took the call; one that declines beside another that
        // accepts goes unreported.
        if (taken == 0) {
            std::string why;
            CheckBinding(b, why);
            world().log().Error("Button on \"{}\": onClick[{}] {}", path, i, why);
        }
    }
    // Listeners added during this click wait for the next one, and those removed during it still
    // run.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn();
}

// The returned id goes up with each listener and is not reused after a removal, so an old id
// cannot remove a newer listener.
int Button::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Button::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::PressDown() {
    // A second press without a release would apply the factor twice: 0.9 would become 0.81.
    if (pressed_) return;
    pressed_ = true;
    // A factor of 1, 0 or less means no press effect, though the press itself is still recorded.
    if (pressedScale == 1.0f || pressedScale <= 0.0f) return;
    scaleBeforePress_ = transform().localScale();
    scaleWhilePressed_ = scaleBeforePress_ * pressedScale;
    transform().SetLocalScale(scaleWhilePressed_);
}

// With scale 1 and factor 0.9, an untouched button goes from 0.9 back to the saved 1 without
// rounding. If a tween has set it to 1.8 meanwhile, dividing the factor out gives 2.
void Button::PressUp() {
    if (!pressed_) return;
    pressed_ = false;
    if (pressedScale == 1.0f || pressedScale <= 0.0f) return;
    Vec3 now = transform().localScale();
    // Something else (a tween) may have scaled the button meanwhile: then undo only our factor.
    transform().SetLocalScale(now == scaleWhilePressed_ ? scaleBeforePress_
                                                        : now * (1.0f / pressedScale));
}

}  // namespace clover
