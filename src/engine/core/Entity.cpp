#include "engine/core/Entity.h"

#include "engine/core/Assert.h"

namespace clover {

void HandleTable::Add(Entity& e) {
    CLOVER_ASSERT(e.table_ == nullptr);  // an entity has one handle, given once
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    CLOVER_ASSERT(slots_[slot].entity == nullptr);
    slots_[slot].entity = &e;
    e.table_ = this;
    e.slot_ = slot;
    e.generation_ = slots_[slot].generation;
}

void HandleTable::Remove(Entity& e) {
    if (e.table_ != this || e.slot_ >= slots_.size()) return;
    Slot& s = slots_[e.slot_];
    // The entity's own slot holds someone else: the table and the entity disagree.
    CLOVER_ASSERT(s.entity == &e);
    if (s.entity != &e) return;
    s.entity = nullptr;
    ++s.generation;
    free_.push_back(e.slot_);
    e.table_ = nullptr;
}

}  // namespace clover
