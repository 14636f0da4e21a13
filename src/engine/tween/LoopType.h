#pragma once
// What a tween does after a pass. The first four members, their values and data names are the
// loop types of the motion components in the scene data ("none" = 0 … "toAndFro" = 3).
//
//   None         one pass.
//   Loop         every pass runs from the start value to the end value (a restart).
//   PingPong     passes alternate start → end and end → start; a return pass is the forward pass
//                played backwards in time, so the curve mirrors (an ease-out eases into the start).
//   ToAndFro     passes alternate too, but a return pass plays the curve forwards from the end
//                value to the start value (an ease-out eases out at both turning points).
//   Incremental  each pass continues from where the last ended, by the same change again.

#include "engine/core/Codec.h"

namespace clover {

enum class LoopType { None, Loop, PingPong, ToAndFro, Incremental };

template <>
struct EnumTraits<LoopType> {
    static constexpr EnumMember members[] = {
        {"none", 0}, {"loop", 1}, {"pingPong", 2}, {"toAndFro", 3}, {"incremental", 4},
    };
};

}  // namespace clover
