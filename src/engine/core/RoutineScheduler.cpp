/*
 * Keeps suspended coroutines in a list and resumes each when the wait it last asked for is over.
 * Start runs a routine to its first wait, Arm turns that wait into a due time or frame number, and
 * the run passes resume through Step what is due. Stopping only marks an entry dead; Sweep
 * destroys the coroutine later. While running_ is above zero a routine is executing, so Sweep must
 * neither move entries nor destroy a coroutine.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace clover {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Entry e{nextId_++, h, Ref<Component>(&owner), &owner, WaitKind::None, 0, 0};
    RoutineHandle id{e.id};
    entries_.push_back(e);
    // The routine may start others and make entries_ reallocate, so the entry is found again by
    // index. The index holds because Sweep does nothing while running_ is above zero.
    size_t index = entries_.size() - 1;
    ++running_;
    h.resume();
    --running_;
    Entry& after = entries_[index];
    if (h.done() || after.dead) {
        after.dead = true;
    } else {
        Arm(after);
    }
    if (running_ == 0) Sweep();
    return after.dead ? RoutineHandle{} : id;
}

void RoutineScheduler::Arm(Entry& e) {
    auto& p = e.handle.promise();
    e.wait = p.wait;
    e.frame = time_.frameCount();
    switch (p.wait) {
        case WaitKind::Scaled:
            e.due = time_.time() + p.seconds;
            break;
        case WaitKind::Real:
            e.due = time_.realtimeSinceStartup() + p.seconds;
            break;
        default:
            e.due = 0;
            break;
    }
    // Cleared so that a later suspension that sets no wait reads as None, which RunWhere treats
    // like NextFrame.
    p.wait = WaitKind::None;
}

bool RoutineScheduler::Step(Entry& e) {
    ++running_;
    // Handle and id are copied first, since e may dangle once the routine has started another one.
    Routine::Handle h = e.handle;
    uint64_t id = e.id;
    h.resume();
    --running_;
    // The vector may have grown while the routine ran; find the entry again.
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& x) { return x.id == id; });
    if (it == entries_.end()) return false;
    if (h.done() || it->dead) {
        it->dead = true;
        return false;
    }
    Arm(*it);
    return true;
}

void RoutineScheduler::RunWhere(bool endOfFrame) {
    // Fixed before the loop, so routines started during this pass are not resumed in it.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        Component* owner = e.owner.Get();
        if (!owner) {
            e.dead = true;
            continue;
        }
        bool due = false;
        if (endOfFrame) {
            due = e.wait == WaitKind::EndOfFrame;
        } else {
            switch (e.wait) {
                case WaitKind::Scaled:
                    due = time_.time() + 1e-9 >= e.due;
                    break;
                case WaitKind::Real:
                    due = time_.realtimeSinceStartup() + 1e-9 >= e.due;
                    break;
                case WaitKind::NextFrame:
                case WaitKind::None:
                    // A routine that suspended in frame 7 is due from frame 8 on, not a second
                    // time in frame 7.
                    due = e.frame < time_.frameCount();
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        // A wait that ends while the owner is inactive is not lost: the entry stays and resumes in
        // the first matching pass that finds the owner active and enabled.
        if (!due || !owner->isActiveAndEnabled()) continue;
        Step(entries_[i]);
    }
    Sweep();
}

void RoutineScheduler::RunDue() {
    RunWhere(false);
}
void RoutineScheduler::RunEndOfFrame() {
    RunWhere(true);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    for (auto& e : entries_)
        if (e.id == h.id) e.dead = true;
    if (running_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.ownerPtr == &owner) e.dead = true;
    if (running_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == h.id && !e.dead; });
}

void RoutineScheduler::Sweep() {
    if (running_ != 0) return;
    std::erase_if(entries_, [](Entry& e) {
        if (!e.dead) return false;
        e.handle.destroy();
        return true;
    });
}

}  // namespace clover
