#pragma once
// Moves its object to (or from) EndPoint's x and y once it starts, unless playOnce is set: then it
// waits for PlayTween. The depth z is never touched.

#include "engine/core/TypeRegistry.h"
#include "widgets/VimbleMotion.h"

namespace clover {

class VimbleMoveHelper : public VimbleMotion {
  public:
    enum class ToTransform { MoveTo, MoveFrom };

    ToTransform toTransform = ToTransform::MoveTo;
    Vec3 EndPoint{};
    bool playOnce = false;  // do not play at start
    bool islocal = false;   // EndPoint is in the parent's coordinates

    static void Describe(TypeBuilder<VimbleMoveHelper>& b);

    // Shared by every move component of the world: true until the first one has run a frame.
    // Nothing depends on it; the scene data may read it.
    static bool& playTweenForOnce(World& world);

    void Start() override;
    void Update() override;
    void PlayTween();
};

template <>
struct EnumTraits<VimbleMoveHelper::ToTransform> {
    static constexpr EnumMember members[] = {{"MoveTo", 0}, {"MoveFrom", 1}};
};

}  // namespace clover
