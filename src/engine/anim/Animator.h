#pragma once
// The Animate phase: samples every enabled Animation and advances every enabled ParticleSystem
// once per frame with scaled time, in the order they were enabled. Also the world's library of
// parsed clips.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace clover {

class Animation;
class ParticleSystem;
class World;

class Animator : public Service {
  public:
    explicit Animator(World& world);

    // The clip assets/clips/NAME.json, read once per run. nullptr and one error line naming the
    // file and the fault when it is missing or bad.
    std::shared_ptr<const AnimationClip> Clip(const std::string& name);
    // A clip made in code, found by its name like a clip file. False when the name is taken.
    bool AddClip(AnimationClip clip);

    // Called by the components as they are enabled and disabled.
    void Add(Animation& a);
    void Remove(Animation& a);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);

    void OnPhase(FramePhase phase) override;

  private:
    World& world_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::set<std::string> failed_;
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<ParticleSystem>> particles_;
};

}  // namespace clover
