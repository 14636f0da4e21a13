#pragma once
// The place where a hammer makes a tool out of a brick (the shop): it gives the tool's template.
// Its controller implements it; ToolMaking finds it in the scene when the work ends.

#include "engine/core/AssetRef.h"

namespace clover {

class ToolMakingPlace {
  public:
    virtual ~ToolMakingPlace() = default;
    virtual const PrefabRef& ToolTemplate() const = 0;
};

}  // namespace clover
