/*
 * Maps points between screen pixels and world units around the camera's position; the two methods
 * undo each other, and both flip y.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"

namespace clover {

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 screenSize) const {
    // A height of 1080 at size 5.4 gives 100 pixels per unit; a zero height would divide by zero.
    float ppu = PixelsPerWorldUnit(screenSize);
    Vec2 c = transform().position().xy();
    return {c.x + (screen.x - screenSize.x * 0.5f) / ppu,
            c.y - (screen.y - screenSize.y * 0.5f) / ppu};
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screenSize) const {
    float ppu = PixelsPerWorldUnit(screenSize);
    Vec2 c = transform().position().xy();
    return {screenSize.x * 0.5f + (world.x - c.x) * ppu,
            screenSize.y * 0.5f - (world.y - c.y) * ppu};
}

Camera* Camera::Main(const World& world) {
    return world.FindObjectOfType<Camera>();
}

}  // namespace clover
