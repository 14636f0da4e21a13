#pragma once
// The slot of one limb part of a dress. Names ending in a capital L after the limb word are the
// lower parts of arms and legs; the others the upper parts.

#include <cstdint>

#include "engine/core/Codec.h"

namespace clover {

enum class DressPartsName : int32_t {
    NotSet = 0,
    LeftHand = 1,
    RightHand = 2,
    LeftLeg = 3,
    RightLeg = 4,
    LeftHandL = 5,
    RightHandL = 6,
    LeftLegL = 7,
    RightLegL = 8,
};

template <>
struct EnumTraits<DressPartsName> {
    static constexpr EnumMember members[] = {{"NotSet", 0},     {"LeftHand", 1}, {"RightHand", 2},
                                             {"LeftLeg", 3},    {"RightLeg", 4}, {"LeftHandL", 5},
                                             {"RightHandL", 6}, {"LeftLegL", 7}, {"RightLegL", 8}};
};

}  // namespace clover
