#pragma once
// Marks the collider of a bin: a free item dropped on it jumps in, shrinks away and comes back home
// a little later (a dollar note stays in). The item body does the work.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class BinColliderHandler : public Component {
  public:
    static void Describe(TypeBuilder<BinColliderHandler>&) {}
};

}  // namespace clover
