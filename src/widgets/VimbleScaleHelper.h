#pragma once
// Resizes its object to (or from) EndPoint's x and y once it starts; the z scale is never touched.

#include "engine/core/TypeRegistry.h"
#include "widgets/VimbleMotion.h"

namespace clover {

class VimbleScaleHelper : public VimbleMotion {
  public:
    enum class ToTransform { ScaleTo, ScaleFrom };

    ToTransform toTransform = ToTransform::ScaleTo;
    Vec3 EndPoint{};

    static void Describe(TypeBuilder<VimbleScaleHelper>& b);

    void Start() override;
    void PlayTween();
};

template <>
struct EnumTraits<VimbleScaleHelper::ToTransform> {
    static constexpr EnumMember members[] = {{"ScaleTo", 0}, {"ScaleFrom", 1}};
};

}  // namespace clover
