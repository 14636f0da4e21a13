#pragma once
// Base of everything a Ref<T> can point at (objects and components). The handle table gives each
// live entity a slot and a generation; a Ref remembers both, so a destroyed entity's old refs test
// false even when its slot is reused.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace clover {

class HandleTable;

class Entity {
  public:
    virtual ~Entity() = default;
    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }
    const HandleTable* Handles() const { return table_; }

  private:
    friend class HandleTable;
    const HandleTable* table_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class HandleTable {
  public:
    void Add(Entity& e);
    void Remove(Entity& e);
    Entity* Get(uint32_t slot, uint32_t generation) const {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation ? s.entity : nullptr;
    }
    size_t LiveCount() const { return slots_.size() - free_.size(); }

  private:
    struct Slot {
        Entity* entity = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace clover
