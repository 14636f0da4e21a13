#pragma once
// How the world lies on an output of a given size, as drawn: the main camera's height fills the
// output's height around the camera's place (the view extends sideways), world units with y up
// become pixels with y down, and the roots draw in their canvases' sorting order.
//
//   ScreenView view = ScreenView::Of(world, 1920, 1080);
//   Vec2 px = view.worldToPixels.Apply(worldPoint);

#include <vector>

#include "engine/core/Math.h"

namespace clover {

class Transform;
class World;

struct ScreenView {
    Affine2 worldToPixels;
    float pixelsPerUnit = 100;  // output pixels per world unit
    Color background{0, 0, 0, 1};

    // The view of `world` on a `width`×`height` pixel output, moved by `offset` pixels.
    static ScreenView Of(const World& world, int width, int height, Vec2 offset = {});
    // The world's roots in drawing order: by their canvases' sorting order, ties in scene order.
    static void RootsInDrawingOrder(const World& world, std::vector<const Transform*>& out);
};

}  // namespace clover
