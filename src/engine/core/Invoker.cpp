/*
 * Queues operations by name and runs those whose time has come. Invoke checks the name and appends
 * a call, the cancel methods only mark calls, and RunDue runs the due ones and then erases
 * everything marked. Handlers may therefore queue or cancel calls while RunDue is working.
 */
#include "engine/core/Invoker.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

void Invoker::Invoke(Component& target, std::string_view operation, float delay, float interval) {
    if (!target.type().FindOperation(operation)) {
        log_.Error("Invoke: {} has no operation named \"{}\"", target.type().name, operation);
        return;
    }
    // A negative delay counts as zero. The order number is unique, so it breaks ties and also
    // identifies the call later.
    calls_.push_back({Ref<Component>(&target), &target, std::string(operation),
                      time_.time() + std::max(0.0f, delay), interval, nextOrder_++});
}

void Invoker::Cancel(const Component& target, std::string_view operation) {
    for (auto& c : calls_)
        if (c.targetPtr == &target && c.operation == operation) c.cancelled = true;
}

void Invoker::CancelAll(const Component& target) {
    for (auto& c : calls_)
        if (c.targetPtr == &target) c.cancelled = true;
}

bool Invoker::IsInvoking(const Component& target, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.targetPtr == &target && c.operation == operation;
    });
}

void Invoker::RunDue() {
    const double now = time_.time() + 1e-9;
    // Collect the calls due now; calls made while these run wait for a later frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        const Call &x = calls_[a], &y = calls_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    std::vector<uint64_t> dueOrders;
    // A handler that queues a call can reallocate calls_, so each call is found again by its order
    // number instead of by a kept index or iterator.
    for (size_t i : due) dueOrders.push_back(calls_[i].order);

    for (uint64_t order : dueOrders) {
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [order](const Call& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled) continue;
        Component* target = it->target.Get();
        if (!target) {
            it->cancelled = true;
            continue;
        }
        // The name is copied and the call updated before the handler runs, because the handler may
        // invalidate the iterator.
        std::string op = it->operation;
        if (it->interval > 0) {
            // Counted from the due time, not from now, so a late frame causes no drift: due at 1.0
            // with interval 0.5 and run at 2.2, the call is next due at 1.5 and runs again on the
            // next RunDue.
            it->due += it->interval;
        } else {
            it->cancelled = true;
        }
        if (const OperationInfo* info = target->type().FindOperation(op)) info->call(*target, {});
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace clover
