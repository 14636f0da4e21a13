#pragma once
// Which figure a character is: selects its seat scale on a chair and the dresses that fit it.

#include <cstdint>

#include "engine/core/Codec.h"

namespace clover {

enum class CharacterType : int32_t { notDefine = 0, male = 1, female = 2 };

template <>
struct EnumTraits<CharacterType> {
    static constexpr EnumMember members[] = {{"notDefine", 0}, {"male", 1}, {"female", 2}};
};

}  // namespace clover
