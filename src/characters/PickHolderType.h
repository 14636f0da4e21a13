#pragma once
// The kind of a holder spot on a character. An item fits a holder when the member name of its
// ItemType equals the holder's member name (so `mouth` and `notSet` fit no item).

#include <cstdint>

#include "characters/MemberName.h"
#include "engine/core/Codec.h"
#include "items/ItemType.h"

namespace clover {

enum class PickHolderType : int32_t {
    notSet = 0,
    hand = 1,
    mask = 2,
    hat = 3,
    glasses = 4,
    mouth = 5
};

template <>
struct EnumTraits<PickHolderType> {
    static constexpr EnumMember members[] = {{"notSet", 0}, {"hand", 1},    {"mask", 2},
                                             {"hat", 3},    {"glasses", 4}, {"mouth", 5}};
};

inline bool ItemFitsHolder(ItemType item, PickHolderType holder) {
    return MemberName(item) == MemberName(holder);
}

}  // namespace clover
