#pragma once
// Weak, generation-checked handle to an object or a component. Tests false once the target has
// been destroyed (after the end of the frame in which Destroy was called). Safe to keep across
// frames, unlike a raw pointer.

#include <cstddef>
#include <type_traits>

#include "engine/core/Entity.h"

namespace clover {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit by design, like a pointer
        if (target && target->Handles()) {
            table_ = target->Handles();
            slot_ = target->HandleSlot();
            generation_ = target->HandleGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}  // NOLINT

    T* Get() const {
        if (!table_) return nullptr;
        return static_cast<T*>(table_->Get(slot_, generation_));
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return Get() == o.Get();
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { *this = Ref(); }

  private:
    const HandleTable* table_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace clover
