#pragma once
// Makes a button wobble for as long as it exists: tilted 5 degrees at start, then swinging to -5
// degrees and back at 45 degrees per second.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class ButtonEffect : public Component {
  public:
    static void Describe(TypeBuilder<ButtonEffect>&) {}

    void Start() override;
};

}  // namespace clover
