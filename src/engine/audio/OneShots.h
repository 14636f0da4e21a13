#pragma once
// The one-shots of every source, as both sound backends keep them: which source's channel fired
// each, on which voice (a mixer channel, or a number of the simulated clock), the clip, when it
// started and how long it lasts. A source's Stop ends its shots, and the source counts as playing
// while one of them sounds.

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace clover {

class OneShots {
  public:
    struct Shot {
        int owner = -1;  // the source's reserved channel
        int voice = -1;
        std::string clip;
        double start = 0;   // real seconds
        double length = 0;  // seconds
    };
    // Whether a shot still sounds (the mixer asks the device; the clock compares times).
    using Sounding = std::function<bool(const Shot&)>;

    void Add(Shot shot) { shots_.push_back(std::move(shot)); }
    // Removes and returns the voices of `owner`'s shots that started at or before `startedBy`
    // (all of them by default), for the backend to silence.
    std::vector<int> Take(int owner, double startedBy = std::numeric_limits<double>::infinity());
    // Forgets whatever played on `voice` (the voice is reused or taken for a source).
    void ForgetVoice(int voice);
    // Drops the shots that no longer sound.
    void Expire(const Sounding& sounding);
    bool AnySounding(int owner, const Sounding& sounding) const;
    // Clip names of the shots that sound now, in the order they started.
    void AppendSounding(std::vector<std::string>& out, const Sounding& sounding) const;

  private:
    std::vector<Shot> shots_;
};

}  // namespace clover
