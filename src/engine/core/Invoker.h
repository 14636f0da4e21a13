#pragma once
// Delayed calls of described operations by name, on scaled game time. Due calls run once each,
// after the frame's updates, in due order (ties in the order they were asked for).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace clover {

class Component;
class Log;
class Time;

class Invoker {
  public:
    Invoker(const Time& time, Log& log) : time_(time), log_(log) {}

    // interval > 0 repeats until cancelled.
    void Invoke(Component& target, std::string_view operation, float delay, float interval = 0);
    void Cancel(const Component& target, std::string_view operation);
    void CancelAll(const Component& target);
    bool IsInvoking(const Component& target, std::string_view operation) const;
    void RunDue();
    size_t Count() const { return calls_.size(); }

  private:
    struct Call {
        Ref<Component> target;
        const Component* targetPtr;
        std::string operation;
        double due;
        float interval;
        uint64_t order;
        bool cancelled = false;
    };
    const Time& time_;
    Log& log_;
    std::vector<Call> calls_;
    uint64_t nextOrder_ = 0;
};

}  // namespace clover
