/*
 * Plays keyframed clips on a component's object and the objects below it. A clip name is resolved
 * to a reference, the Animator service supplies the clip's data, and each track is bound to its
 * target once, when play starts. From then on, each advance turns game time into a time within the
 * pass, applies the pose and then fires the events passed on the way. Poses and events can run
 * code that plays or stops clips on this same component, so every start and stop bumps a pass
 * counter, and the sampling and event loops give up once it changes.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace clover {

namespace {

// A clip is named by its asset name, or by the last part of it ("Characters/Sit" is "Sit").
bool NameMatches(const AnimationClipRef& ref, const std::string& name) {
    if (ref.name == name) return true;
    // The strict size test keeps the index from wrapping below zero. For "Sit" in "Characters/Sit"
    // it is 14 - 3 - 1 = 10, the slash; "Characters/BabySit" fails there.
    return ref.name.size() > name.size() && ref.name.ends_with(name) &&
           ref.name[ref.name.size() - name.size() - 1] == '/';
}

// Clip times compare with a little slack: the game clock is a sum of float frame times.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void Animation::Describe(TypeBuilder<Animation>& b) {
    b.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .Op("Play", static_cast<void (Animation::*)()>(&Animation::Play))
        .Op("PlayClip", static_cast<void (Animation::*)(const std::string&)>(&Animation::Play))
        .Op("Stop", &Animation::Stop)
        .Op("SetClip", &Animation::SetClip);
}

// The first match in `clips` wins, and `clip` is tried last. The pointer refers into these
// members, so it holds only until they change.
const AnimationClipRef* Animation::FindClip(const std::string& name) const {
    for (const AnimationClipRef& c : clips)
        if (NameMatches(c, name)) return &c;
    if (clip && NameMatches(clip, name)) return &clip;
    return nullptr;
}

void Animation::SetClip(const std::string& name) {
    const AnimationClipRef* found = FindClip(name);
    if (!found) {
        world().log().Error("Animation on \"{}\": no clip named \"{}\"",
                            world().PathOf(&gameObject()), name);
        return;
    }
    clip = *found;
}

void Animation::Play() {
    if (!clip) {
        world().log().Error("Animation on \"{}\": Play without a clip",
                            world().PathOf(&gameObject()));
        return;
    }
    PlayRef(clip);
}

void Animation::Play(const std::string& name) {
    const AnimationClipRef* found = FindClip(name);
    if (!found) {
        world().log().Error("Animation on \"{}\": no clip named \"{}\"",
                            world().PathOf(&gameObject()), name);
        return;
    }
    // Set before playing, so the choice stays even if PlayRef returns early.
    clip = *found;
    PlayRef(clip);
}

void Animation::PlayRef(const AnimationClipRef& ref) {
    // A clip that has ended or was stopped has playing_ false and so starts over.
    if (playing_ && current_ && current_->name == ref.name) return;
    Animator* animator = world().GetService<Animator>();
    std::shared_ptr<const AnimationClip> c = animator ? animator->Clip(ref.name) : nullptr;
    // Nothing has been changed yet, so a clip already playing goes on.
    if (!c) return;  // the library has said why
    current_ = std::move(c);
    targets_.clear();
    for (const ClipTrack& t : current_->tracks) {
        Transform* target = t.path.empty() ? &transform() : transform().Find(t.path);
        // A path that finds nothing still adds an empty entry, since targets_ is indexed by track
        // number.
        targets_.emplace_back(target ? &target->gameObject() : nullptr);
    }
    time_ = 0;
    passStart_ = world().time().time();
    playing_ = true;
    atStart_ = true;
    ++pass_;
}

void Animation::Stop() {
    playing_ = false;
    // Bumped even when playing_ is already false: a Stop called by an event of a clip's last frame
    // still cuts off the events after it.
    ++pass_;
}

void Animation::Rewind() {
    // current_ stays set after the end or a Stop, so a clip that no longer plays can be rewound
    // too; it stays stopped.
    if (!current_) return;
    Sample(0);
    time_ = 0;
    passStart_ = world().time().time();
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ && current_ && NameMatches(AnimationClipRef(current_->name), name);
}

// current_ must be set, as the default mode reads the clip's own wrap; callers check it first.
bool Animation::Loops() const {
    if (wrapMode == AnimationWrapMode::Loop) return true;
    if (wrapMode == AnimationWrapMode::Once) return false;
    return current_->wrap == ClipWrap::Loop;
}

void Animation::OnValidate() {
    // Reads every clip now, so a bad clip file shows up as the scene loads.
    if (Animator* animator = world().GetService<Animator>()) {
        for (const AnimationClipRef& c : clips)
            if (c) animator->Clip(c.name);
        if (clip) animator->Clip(clip.name);
    }
}

void Animation::OnEnable() {
    if (Animator* animator = world().GetService<Animator>()) animator->Add(*this);
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    if (Animator* animator = world().GetService<Animator>()) animator->Remove(*this);
    Stop();
}

void Animation::Settle() {
    // An event may play another clip that plays once: that one ends too, up to a bound.
    for (int i = 0; i < 8 && playing_ && current_ && !Loops(); ++i)
        Advance(passStart_ + current_->length);
}

void Animation::Advance(double now) {
    if (!playing_ || !current_) return;
    // Keep the clip alive through events that play another one.
    std::shared_ptr<const AnimationClip> c = current_;
    const uint32_t pass = pass_;
    const double length = c->length;
    double from = time_;
    bool fromIncluded = atStart_;
    atStart_ = false;
    double to = std::max(0.0, now - passStart_);

    // A looping clip of zero length is handled here as well, because subtracting its length below
    // would make no progress.
    if (!Loops() || length <= 0) {
        const bool ends = to + kTimeEpsilon >= length;
        if (ends) to = length;
        time_ = to;
        // Cleared before the events fire, so that an event at the end can play the same clip
        // again; PlayRef would otherwise take it as still playing.
        if (ends) playing_ = false;
        Sample(static_cast<float>(to));
        FireEvents(from, to, fromIncluded, pass);
        return;
    }

    // Looping: the events of every pass this frame reaches, the end of each pass included.
    int wraps = 0;
    // With length 1.2, from 1.0 and to 2.5, end goes 2.5, 1.3, 0.1 and wraps is 2. The events
    // fired are those in (1.0, 1.2], then [0, 1.2], then [0, 0.1], while only the pose at 0.1 is
    // sampled.
    double end = to;
    while (end + kTimeEpsilon >= length && wraps < 1000) {
        end -= length;
        ++wraps;
    }
    // The slack can wrap a hair early and leave end just below zero.
    end = std::max(0.0, end);
    // Moves by whole lengths, not to `now`, so the time left over carries into the new pass.
    passStart_ += wraps * length;
    time_ = end;
    Sample(static_cast<float>(end));
    for (int w = 0; w < wraps; ++w) {
        if (!FireEvents(from, length, fromIncluded, pass)) return;
        from = 0;
        fromIncluded = true;
    }
    FireEvents(from, end, fromIncluded, pass);
}

bool Animation::FireEvents(double from, double to, bool fromIncluded, uint32_t pass) {
    // Copy: an event may play another clip and drop this one.
    if (pass != pass_) return false;
    std::shared_ptr<const AnimationClip> c = current_;
    for (const ClipEvent& e : c->events) {
        // Relies on the events being in time order.
        if (e.time > to + kTimeEpsilon) break;
        // The same slack at both ends keeps an event from firing twice: one at 0.5 fires when `to`
        // is 0.4999995, and the next call, starting from there, skips it.
        if (fromIncluded ? e.time + kTimeEpsilon < from : e.time <= from + kTimeEpsilon) continue;
        if (gameObject().SendMessage(e.operation, e.argument) == 0)
            world().log().Error(
                "Animation on \"{}\": the event \"{}\" of clip \"{}\" at {} s has no receiver",
                world().PathOf(&gameObject()), e.operation, c->name, e.time);
        if (pass != pass_) return false;
    }
    return pass == pass_;
}

void Animation::Sample(float t) {
    const uint32_t pass = pass_;
    for (size_t i = 0; i < current_->tracks.size() && i < targets_.size(); ++i) {
        GameObject* o = targets_[i].Get();
        // The path found no object, or the object is gone; the other tracks still apply.
        if (!o) continue;
        const ClipTrack& track = current_->tracks[i];
        Transform& tr = o->transform();
        switch (track.property) {
            case ClipProperty::Position: {
                Vec3 v = track.NumberAt(t);
                // Keys with two values keep the object's present z.
                tr.SetLocalPosition(track.hasZ ? v : Vec3(v.xy(), tr.localPosition().z));
                break;
            }
            case ClipProperty::Scale: {
                Vec3 v = track.NumberAt(t);
                tr.SetLocalScale(track.hasZ ? v : Vec3(v.xy(), tr.localScale().z));
                break;
            }
            case ClipProperty::Rotation:
                tr.SetLocalRotationZ(track.NumberAt(t).x);
                break;
            case ClipProperty::Alpha:
                // Without an Image on the target, the image tracks do nothing.
                if (Image* img = o->GetComponent<Image>()) img->color.a = track.NumberAt(t).x;
                break;
            case ClipProperty::ImageEnabled:
                if (Image* img = o->GetComponent<Image>())
                    img->SetEnabled(track.flags[track.KeyAt(t)]);
                break;
            case ClipProperty::Sprite:
                if (Image* img = o->GetComponent<Image>()) {
                    const std::string& name = track.texts[track.KeyAt(t)];
                    // Assigned only on a change, as the same key stays in force over many frames.
                    if (img->sprite.name != name) img->sprite = SpriteRef(name);
                }
                break;
            case ClipProperty::Active:
                o->SetActive(track.flags[track.KeyAt(t)]);
                break;
        }
        // Switching objects off (this one among them) may have stopped or replaced the clip.
        if (pass != pass_) return;
    }
}

}  // namespace clover
