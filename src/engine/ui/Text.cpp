/*
 * Resolves a label's font and its text's place in the rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/core/World.h"

namespace clover {

std::string Text::FontName() const {
    return font ? font.name : world().project().font;
}

Vec2 Text::AnchorFraction() const {
    // Relies on TextAnchor's row-by-row order: LowerCenter is 7, column 1, row 2, giving (0.5, 0).
    int i = static_cast<int>(alignment);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

}  // namespace clover
