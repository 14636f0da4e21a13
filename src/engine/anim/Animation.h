#pragma once
// Plays clip animations (assets/clips/NAME.json, see AnimationClip.h) on this object and the
// objects below it. Sampled in the Animate phase on scaled game time: a clip played at game time T
// is at its time t in the first Animate phase at or after T + t (played during a frame's updates,
// it shows its first pose and fires its 0 s events in that same frame).
//
// Events call an operation by name on this object's components (like SendMessage), each once per
// pass when the clip's time reaches it, also when one frame steps past it or past the end of a
// looping pass. An event may stop or play clips; the events of the old pass then stop firing.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

// How the clips of an Animation wrap: as each clip file says, or all once, or all looping.
enum class AnimationWrapMode { Default, Once, Loop };

template <>
struct EnumTraits<AnimationWrapMode> {
    static constexpr EnumMember members[] = {{"default", 0}, {"once", 1}, {"loop", 2}};
};

class Animation : public Component {
  public:
    std::vector<AnimationClipRef> clips;
    AnimationClipRef clip;          // the current clip: what Play() plays
    bool playAutomatically = true;  // plays the current clip whenever the component is enabled
    AnimationWrapMode wrapMode = AnimationWrapMode::Default;

    static void Describe(TypeBuilder<Animation>& b);

    // Plays the current clip from its start; a clip already playing goes on where it is.
    void Play();
    // Makes the clip of that name (among `clips`, or the current one) current and plays it.
    void Play(const std::string& name);
    // Stops where it is: the objects keep the pose of the last sample.
    void Stop();
    // Puts the objects back in the current clip's first pose at once; a playing clip goes on from
    // its start. Its 0 s events do not fire.
    void Rewind();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const;
    // Makes the clip of that name current without playing it; an error line when there is none.
    void SetClip(const std::string& name);
    // Seconds into the current pass of the playing (or last played) clip.
    float time() const { return static_cast<float>(time_); }

    // The Animate phase at game time `now` (scaled seconds).
    void Advance(double now);

    void OnValidate() override;
    // A clip that plays once runs to its end, its events included (a hammer's blow splits the
    // log); a looping clip plays on.
    void Settle() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlayRef(const AnimationClipRef& ref);
    bool Loops() const;
    void Sample(float t);
    // Fires the events in (from, to], or [from, to] when `fromIncluded`. False when an event
    // stopped or replaced this pass.
    bool FireEvents(double from, double to, bool fromIncluded, uint32_t pass);
    const AnimationClipRef* FindClip(const std::string& name) const;

    std::shared_ptr<const AnimationClip> current_;
    std::vector<Ref<GameObject>> targets_;  // per track of current_
    double time_ = 0;                       // seconds into the current pass
    double passStart_ = 0;                  // game time of the current pass's 0 s
    bool playing_ = false;
    bool atStart_ = false;  // the next Advance samples 0 s and fires the 0 s events
    uint32_t pass_ = 0;     // bumped by every Play and Stop
};

}  // namespace clover
