/*
 * Hands out slots and takes them back; freed slots are used again, last freed first, before the
 * list grows.
 */
#include "engine/core/Entity.h"

namespace clover {

void HandleTable::Add(Entity& e) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[slot].entity = &e;
    e.table_ = this;
    e.slot_ = slot;
    e.generation_ = slots_[slot].generation;
}

void HandleTable::Remove(Entity& e) {
    if (e.table_ != this || e.slot_ >= slots_.size()) return;
    Slot& s = slots_[e.slot_];
    if (s.entity != &e) return;
    s.entity = nullptr;
    // Once a slot moves from generation 1 to 2, Get(slot, 1) returns null even after the slot is
    // reused.
    ++s.generation;
    free_.push_back(e.slot_);
    e.table_ = nullptr;
}

}  // namespace clover
