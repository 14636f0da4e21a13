/*
 * Keeps the parsed clips by name and drives the Animate phase. Components register through Add and
 * Remove, and OnPhase walks the two lists by index, all animations before all particle systems.
 * Remove only empties an entry, and OnPhase erases the empty ones once both walks are over. A clip
 * name that failed to load is remembered, so later lookups return nullptr without reading or
 * logging again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"

namespace clover {

Animator::Animator(World& world) : world_(world) {}

std::shared_ptr<const AnimationClip> Animator::Clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (failed_.count(name)) return nullptr;
    std::string error;
    const Json* data = world_.assets().Json(AssetKind::AnimationClip, name, &error);
    AnimationClip clip;
    clip.name = name;
    // The error text comes from the asset lookup when there is no data, otherwise from the parser.
    if (!data || !AnimationClip::Parse(*data, clip, error, &world_.assets())) {
        failed_.insert(name);
        world_.log().Error("animation clip \"{}\" (clips/{}.json): {}", name, name, error);
        return nullptr;
    }
    auto shared = std::make_shared<const AnimationClip>(std::move(clip));
    clips_[name] = shared;
    return shared;
}

bool Animator::AddClip(AnimationClip clip) {
    if (clips_.count(clip.name)) return false;
    // The name is copied first because the clip, name included, is moved away below.
    std::string name = clip.name;
    failed_.erase(name);
    clips_[name] = std::make_shared<const AnimationClip>(std::move(clip));
    return true;
}

void Animator::Add(Animation& a) {
    animations_.emplace_back(&a);
}
void Animator::Add(ParticleSystem& p) {
    particles_.emplace_back(&p);
}

void Animator::Remove(Animation& a) {
    // Emptying the entry instead of erasing it keeps the indices in OnPhase valid when an
    // animation's event disables a component in the middle of the walk.
    for (auto& r : animations_)
        if (r == &a) r.Reset();
}

void Animator::Remove(ParticleSystem& p) {
    for (auto& r : particles_)
        if (r == &p) r.Reset();
}

void Animator::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animate) return;
    const double now = world_.time().time();
    const float dt = world_.time().deltaTime();
    // Events may enable more animations: they are appended and sampled in this pass too.
    for (size_t i = 0; i < animations_.size(); ++i)
        if (Animation* a = animations_[i].Get()) a->Advance(now);
    for (size_t i = 0; i < particles_.size(); ++i)
        if (ParticleSystem* p = particles_[i].Get()) p->Simulate(dt, world_.random());
    // Compacting waits until here, when no loop is indexing the lists any more.
    std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
    std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r; });
}

}  // namespace clover
