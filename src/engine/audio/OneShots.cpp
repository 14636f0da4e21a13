/*
 * Keeps the shots in the order they were added; erasing preserves that order. Whether a shot still
 * sounds is decided by the caller's predicate, so the list needs no clock of its own.
 */
#include "engine/audio/OneShots.h"

#include <algorithm>

namespace clover {

std::vector<int> OneShots::Take(int owner, double startedBy) {
    std::vector<int> voices;
    std::erase_if(shots_, [&](const Shot& s) {
        // The limit is inclusive: with startedBy 8, a shot started at 8 is taken and one started
        // at 9 stays.
        if (s.owner != owner || s.start > startedBy) return false;
        voices.push_back(s.voice);
        return true;
    });
    return voices;
}

void OneShots::ForgetVoice(int voice) {
    std::erase_if(shots_, [voice](const Shot& s) { return s.voice == voice; });
}

void OneShots::Expire(const Sounding& sounding) {
    std::erase_if(shots_, [&](const Shot& s) { return !sounding(s); });
}

bool OneShots::AnySounding(int owner, const Sounding& sounding) const {
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return s.owner == owner && sounding(s); });
}

void OneShots::AppendSounding(std::vector<std::string>& out, const Sounding& sounding) const {
    for (const Shot& s : shots_)
        if (sounding(s)) out.push_back(s.clip);
}

}  // namespace clover
