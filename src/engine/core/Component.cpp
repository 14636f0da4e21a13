/*
 * Hands a component's delayed calls and routines to its world's invoker and scheduler, which keep
 * that state. The world is reached through owner_, so the component must already belong to an
 * object.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace clover {

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the world is told, so enabled() already gives the new value during the
    // notification.
    enabled_ = on;
    world().OnEnabledChanged(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
    world().invoker().Invoke(*this, operation, delay);
}
void Component::InvokeRepeating(std::string_view operation, float delay, float interval) {
    // The invoker takes an interval of 0 as a single call, so 0 or less becomes 0.0001 to keep it
    // repeating.
    world().invoker().Invoke(*this, operation, delay, interval > 0 ? interval : 0.0001f);
}
void Component::CancelInvoke(std::string_view operation) {
    world().invoker().Cancel(*this, operation);
}
void Component::CancelInvoke() {
    world().invoker().CancelAll(*this);
}
bool Component::IsInvoking(std::string_view operation) const {
    return world().invoker().IsInvoking(*this, operation);
}

bool Component::InvokeNow(std::string_view operation) {
    if (!IsInvoking(operation)) return false;
    // Cancelled before the call, so a delayed call the operation asks for under its own name is
    // not wiped out.
    CancelInvoke(operation);
    if (const OperationInfo* info = type().FindOperation(operation)) info->call(*this, {});
    return true;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // On refusal the routine is destroyed without running any of its body, since it starts
    // suspended, and the empty handle tests false.
    if (!isActiveAndEnabled()) {
        world().log().Error("StartRoutine: {} on \"{}\" is not active", type().name,
                            gameObject().name());
        return {};
    }
    return world().routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}
void Component::StopAllRoutines() {
    world().routines().StopAll(*this);
}

}  // namespace clover
