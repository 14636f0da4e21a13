#pragma once
// Renders a recipe into mono samples at kSampleRate, scaled to the recipe's peak level.

#include <string>
#include <vector>

#include "Recipe.h"

namespace clover::sfx {

struct RenderResult {
    std::vector<float> samples;  // in [-1, 1]
    std::string error;           // empty when the render succeeded
};

RenderResult Render(const Recipe& recipe);

}  // namespace clover::sfx
