/*
 * Works out where the world lies on an output, and the order its roots draw in, from the world's
 * present state on each call. Without a camera the view is 10.8 units high around the origin, on
 * black.
 */
#include "engine/render/ScreenView.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace clover {

namespace {

// A root without an enabled Canvas counts as 0, so it draws after canvases of negative order and
// before those of positive order.
int CanvasOrder(const Transform* root) {
    const Canvas* c = root->gameObject().GetComponent<Canvas>();
    return c && c->enabled() ? c->sortingOrder : 0;
}

}  // namespace

ScreenView ScreenView::Of(const World& world, int width, int height, Vec2 offset) {
    const Camera* camera = Camera::Main(world);
    const float orthoSize =
        camera && camera->orthographicSize > 0 ? camera->orthographicSize : 5.4f;
    const Vec2 centre = camera ? camera->transform().position().xy() : Vec2{};
    ScreenView v;
    v.background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    // At 1920×1080 and size 5.4 this is 100; with the camera at the origin, world (1, 1) lands on
    // pixel (1060, 440).
    v.pixelsPerUnit = height / (2 * orthoSize);
    const float ppu = v.pixelsPerUnit;
    // World (x right, y up) to pixels (x right, y down), the camera's centre in the middle.
    v.worldToPixels = {ppu,
                       0,
                       0,
                       -ppu,
                       width * 0.5f - centre.x * ppu + offset.x,
                       height * 0.5f + centre.y * ppu + offset.y};
    return v;
}

void ScreenView::RootsInDrawingOrder(const World& world, std::vector<const Transform*>& out) {
    out.assign(world.roots().begin(), world.roots().end());
    std::stable_sort(out.begin(), out.end(), [](const Transform* a, const Transform* b) {
        return CanvasOrder(a) < CanvasOrder(b);
    });
}

}  // namespace clover
