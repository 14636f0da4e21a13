#pragma once
// The place where a hammer cuts logs in half (the farm yard): it gives the templates of the two
// halves. Its controller implements it; LogCutting finds it in the scene when a cut ends.

#include <vector>

#include "engine/core/AssetRef.h"

namespace clover {

class LogCuttingPlace {
  public:
    virtual ~LogCuttingPlace() = default;
    // 0 and 1: the two halves of a cut log.
    virtual const std::vector<PrefabRef>& LogHalves() const = 0;
};

}  // namespace clover
