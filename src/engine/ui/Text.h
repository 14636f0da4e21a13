#pragma once
// A text label on the transform's rectangle. Drawn by the renderer; no hit testing.

#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumTraits<TextAnchor> {
    static constexpr EnumMember members[] = {
        {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
        {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
        {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

class Text : public Component {
  public:
    std::string text;
    int fontSize = 40;  // canvas units
    Color color{0.29f, 0.20f, 0.15f, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontRef font;  // empty: the project's default font

    static void Describe(TypeBuilder<Text>& b) {
        b.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("color", &Text::color)
            .Field("alignment", &Text::alignment)
            .Field("font", &Text::font);
    }

    // The font to draw with: `font`, or the project's default.
    std::string FontName() const;
    // Where the text sits in its rectangle: x 0 left .. 1 right, y 0 bottom .. 1 top.
    Vec2 AnchorFraction() const;
};

}  // namespace clover
