#pragma once
// Which kind of character holder spot takes an item; an item fits a holder whose kind has the same
// member name.

#include "engine/core/Codec.h"

namespace clover {

enum class ItemType : int32_t { itemNotDefine = 0, hand = 1, mask = 2, hat = 3, glasses = 4 };

template <>
struct EnumTraits<ItemType> {
    static constexpr EnumMember members[] = {
        {"itemNotDefine", 0}, {"hand", 1}, {"mask", 2}, {"hat", 3}, {"glasses", 4}};
};

}  // namespace clover
