#pragma once
// Owns the suspended routines of one world and resumes each when its wait is over, provided its
// owning component still exists and is active and enabled.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace clover {

class Component;
class Time;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle h);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle h) const;
    // After the frame's updates: scaled, real and next-frame waits that are due.
    void RunDue();
    // At the end of the frame: routines waiting for it.
    void RunEndOfFrame();
    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerPtr;
        WaitKind wait;
        double due;     // scaled or real time, by wait kind
        int64_t frame;  // frame it suspended in
        bool dead = false;
    };
    // Runs the routine to its next wait; false when it has finished.
    bool Step(Entry& e);
    void Arm(Entry& e);
    void RunWhere(bool endOfFrame);
    void Sweep();

    const Time& time_;
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int running_ = 0;
};

}  // namespace clover
