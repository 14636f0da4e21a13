#pragma once
// The scene's orthographic camera. It shows 2 × orthographicSize world units of height around its
// position; the reference resolution is fitted to the window's height and the view extends or
// letterboxes sideways.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class Camera : public Component {
  public:
    float orthographicSize = 5.4f;
    Color backgroundColor{0.62f, 0.85f, 0.96f, 1};

    static void Describe(TypeBuilder<Camera>& b) {
        b.Field("orthographicSize", &Camera::orthographicSize)
            .Field("backgroundColor", &Camera::backgroundColor);
    }

    // Screen pixels (origin top left, y down) of a screen `screenSize` pixels large.
    Vec2 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
    float PixelsPerWorldUnit(Vec2 screenSize) const {
        return screenSize.y / (2 * orthographicSize);
    }

    // The camera a scene is seen through: the first active Camera (nullptr when there is none).
    static Camera* Main(const World& world);
};

}  // namespace clover
