#pragma once
// Easing curves: how a tween's progress (0..1 of its duration) maps to the fraction of the way
// from its start value to its end value. The members, their order and their data names are the ones
// the motion components of the scene data use ("easeInQuad" = 0 … "punch" = 32).

#include "engine/core/Codec.h"

namespace clover {

enum class Ease {
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    Linear,
    Spring,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Punch,
};

// A tween that names no curve uses this one.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The fraction of the way at progress t (clamped to 0..1). Every curve gives 0 at t = 0 and exactly
// 1 at t = 1, except Punch: a wobble towards the end value that dies away back at the start (0 at
// t = 1). Back, elastic and spring overshoot outside 0..1 on the way.
float ApplyEase(Ease ease, float t);

template <>
struct EnumTraits<Ease> {
    static constexpr EnumMember members[] = {
        {"easeInQuad", 0},      {"easeOutQuad", 1},       {"easeInOutQuad", 2},
        {"easeInCubic", 3},     {"easeOutCubic", 4},      {"easeInOutCubic", 5},
        {"easeInQuart", 6},     {"easeOutQuart", 7},      {"easeInOutQuart", 8},
        {"easeInQuint", 9},     {"easeOutQuint", 10},     {"easeInOutQuint", 11},
        {"easeInSine", 12},     {"easeOutSine", 13},      {"easeInOutSine", 14},
        {"easeInExpo", 15},     {"easeOutExpo", 16},      {"easeInOutExpo", 17},
        {"easeInCirc", 18},     {"easeOutCirc", 19},      {"easeInOutCirc", 20},
        {"linear", 21},         {"spring", 22},           {"easeInBounce", 23},
        {"easeOutBounce", 24},  {"easeInOutBounce", 25},  {"easeInBack", 26},
        {"easeOutBack", 27},    {"easeInOutBack", 28},    {"easeInElastic", 29},
        {"easeOutElastic", 30}, {"easeInOutElastic", 31}, {"punch", 32},
    };
};

}  // namespace clover
