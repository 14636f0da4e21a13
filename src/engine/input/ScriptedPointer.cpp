/*
 * Queues pointer events made by code until Poll hands them over, each one once and in call order.
 * Everything queued between two polls arrives together, so a press and release queued back to back
 * form a tap within one frame. The mouse calls share one helper that also remembers the last place
 * and its unit.
 */
#include "engine/input/ScriptedPointer.h"

namespace clover {

void ScriptedPointer::Mouse(PointerEvent::Type type, Vec2 at, bool inWorld) {
    PointerEvent e;
    e.type = type;
    e.device = PointerDevice::Mouse;
    e.position = at;
    e.inWorld = inWorld;
    queue_.push_back(e);
    last_ = at;
    lastInWorld_ = inWorld;
}

void ScriptedPointer::Press(Vec2 world) {
    Mouse(PointerEvent::Type::Down, world, true);
}
void ScriptedPointer::Move(Vec2 world) {
    Mouse(PointerEvent::Type::Move, world, true);
}
void ScriptedPointer::Release(Vec2 world) {
    Mouse(PointerEvent::Type::Up, world, true);
}
// Repeats the last mouse place in its own unit: after Press at world (2, 3) it lifts at world (2,
// 3), after MoveScreen at those pixels.
void ScriptedPointer::Release() {
    Mouse(PointerEvent::Type::Up, last_, lastInWorld_);
}
void ScriptedPointer::PressScreen(Vec2 pixels) {
    Mouse(PointerEvent::Type::Down, pixels, false);
}
void ScriptedPointer::MoveScreen(Vec2 pixels) {
    Mouse(PointerEvent::Type::Move, pixels, false);
}
void ScriptedPointer::ReleaseScreen(Vec2 pixels) {
    Mouse(PointerEvent::Type::Up, pixels, false);
}

void ScriptedPointer::FingerDown(int64_t finger, Vec2 pixels) {
    // The two trailing false values are inWorld and mirrored.
    queue_.push_back(
        {PointerEvent::Type::Down, PointerDevice::Finger, finger, pixels, false, false});
}
void ScriptedPointer::FingerMove(int64_t finger, Vec2 pixels) {
    queue_.push_back(
        {PointerEvent::Type::Move, PointerDevice::Finger, finger, pixels, false, false});
}
void ScriptedPointer::FingerUp(int64_t finger, Vec2 pixels) {
    queue_.push_back({PointerEvent::Type::Up, PointerDevice::Finger, finger, pixels, false, false});
}

void ScriptedPointer::Back() {
    PointerEvent e;
    e.type = PointerEvent::Type::Back;
    queue_.push_back(e);
}

// Queued as given, mirrored flag included. last_ stays as it was, so a following Release() ignores
// this event's position.
void ScriptedPointer::Push(const PointerEvent& e) {
    queue_.push_back(e);
}

void ScriptedPointer::Poll(std::vector<PointerEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace clover
