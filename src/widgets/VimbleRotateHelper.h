#pragma once
// Turns its object to (or from) the local Euler angles EndingRotation (degrees) once it starts.
// The turn is the plain difference of the angles, so (0, 0, 360) from rest is one whole turn.

#include "engine/core/TypeRegistry.h"
#include "widgets/VimbleMotion.h"

namespace clover {

class VimbleRotateHelper : public VimbleMotion {
  public:
    enum class ToTransform { RotateTo, RotateFrom };

    ToTransform toTransform = ToTransform::RotateTo;
    Vec3 EndingRotation{};

    static void Describe(TypeBuilder<VimbleRotateHelper>& b);

    void Start() override;
    void PlayTween();
};

template <>
struct EnumTraits<VimbleRotateHelper::ToTransform> {
    static constexpr EnumMember members[] = {{"RotateTo", 0}, {"RotateFrom", 1}};
};

}  // namespace clover
