#pragma once
// The drawable part of a picture as triangles, platform-neutral: the renderer hands the vertices to
// the GPU as they are. Positions are in the image's local rectangle units (canvas units under a
// canvas, relative to the pivot); texture coordinates follow the usual texture convention, (0, 0)
// at the sprite's top left and (1, 1) at its bottom right.

#include <algorithm>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Math.h"

namespace clover {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumTraits<FillMethod> {
    static constexpr EnumMember members[] = {
        {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
};

// An axis-aligned rectangle in local units.
struct UiRect {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // The rectangle of an object's own units: `size` around its `pivot` (0..1 of the size).
    static UiRect Around(Vec2 size, Vec2 pivot) {
        const Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
        return {min, min + size};
    }
    // Holds nothing yet: the start of a union.
    static UiRect Nothing() { return {{1e30f, 1e30f}, {-1e30f, -1e30f}}; }
    void Include(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // The axis-aligned bounds of this rectangle taken through `m`.
    UiRect Through(const Affine2& m) const {
        UiRect out = Nothing();
        for (Vec2 p : {min, Vec2{min.x, max.y}, max, Vec2{max.x, min.y}}) out.Include(m.Apply(p));
        return out;
    }
};

struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

// fillOrigin, per method (the side or corner the fill grows from):
//   Horizontal: 0 left, 1 right.            Vertical: 0 bottom, 1 top.
//   Radial90:   0 bottom left, 1 top left, 2 top right, 3 bottom right (the pie's centre).
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the edge the half pie stands on).
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
// Radial angles are measured in the rectangle stretched to a square, so 1/8 of a full pie always
// reaches a corner. `clockwise` as seen on screen (y up).
struct FillSettings {
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    float amount = 1;  // 0..1, clamped
    bool clockwise = true;
};

// Appends the whole rectangle as two triangles (every three vertices are one triangle).
void AppendQuad(const UiRect& rect, std::vector<UiVertex>& out);
// Appends the visible part of a filled picture as triangles; nothing when the amount is 0.
void AppendFill(const UiRect& rect, const FillSettings& fill, std::vector<UiVertex>& out);
// Sum of the triangles' areas (tests and debugging).
float TrianglesArea(const std::vector<UiVertex>& triangles);

}  // namespace clover
