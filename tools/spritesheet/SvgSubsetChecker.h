#pragma once
// Checks that an SVG sprite keeps to what SDL2_image's built-in rasteriser (nanosvg) draws the way
// the art intends. Anything outside that subset is either dropped silently (text, <use>, clip
// paths, masks, filters) or drawn wrongly (the contents of <pattern>, <symbol> and <clipPath>
// appear as plain shapes, a nested <svg> replaces the sprite's size), so a sprite that passes here
// looks in the game as it looks in an editor.

#include <string>
#include <string_view>
#include <vector>

namespace clover::tools {

struct SvgFault {
    int line = 0;
    std::string element;  // the element (or "svg" for document-level faults)
    std::string message;
};

class SvgSubsetChecker {
  public:
    // All faults of one document, in document order; empty when the sprite is within the subset.
    std::vector<SvgFault> Check(std::string_view svgText) const;
};

}  // namespace clover::tools
