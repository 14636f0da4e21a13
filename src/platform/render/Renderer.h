#pragma once
// The world's picture as a service. With a window attached it draws and presents in every Draw
// phase; without one (headless) it draws only when asked, into an offscreen surface. It also owns
// the visible shake that stands in for vibration on machines without a rumble motor.
//
//   auto& renderer = world.AddService<Renderer>(world);
//   renderer.AttachWindow(sdlRenderer);           // desktop on a GPU: drawn every frame
//   renderer.AttachWindowPixels(sdlWindow);       // or drawn by the rasteriser, a box at a time
//   renderer.SaveScreenshot("shot.png", 1920, 1080, error);  // any time, window or not

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/render/DrawWatch.h"
#include "platform/render/SceneDrawer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace clover {

class OffscreenTarget;
class World;

class Renderer : public Service {
  public:
    // The shake that replaces one short vibration: real seconds and pixels at 1080 pixels high.
    static constexpr float kShakeSeconds = 0.25f;
    static constexpr float kShakePixels = 7.0f;

    explicit Renderer(World& world);
    ~Renderer() override;

    // Draws into `target` (a window's SDL renderer) in every Draw phase and presents it. The SDL
    // renderer must outlive the attachment; nullptr detaches (and frees its pictures).
    void AttachWindow(SDL_Renderer* target);
    // Draws with the software rasteriser into the window's own pixels (the window has no SDL
    // renderer) and shows only the box that changed. The window must outlive the attachment.
    void AttachWindowPixels(SDL_Window* window);
    bool hasWindow() const { return windowTarget_ != nullptr || windowPixelsOf_ != nullptr; }
    // The window's drawer (nullptr before the first window frame or without a window).
    SceneDrawer* windowDrawer() { return window_.get(); }
    // Writes the window's next picture, as drawn, to a PNG file (an error line if it cannot).
    void CaptureWindow(std::string path) { capturePath_ = std::move(path); }

    // The world as it is now, `width`×`height` pixels, offscreen. The surface and its textures
    // are kept for the next picture of the same size.
    OffscreenTarget& Offscreen(int width, int height);
    // Offscreen(width, height) drawn and written as PNG. False with the reason.
    bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

    // Shakes the whole picture for `seconds` of real time, fading out.
    void Shake(float seconds = kShakeSeconds);
    bool shaking() const;
    // The picture's offset in pixels now, for an output `height` pixels high.
    Vec2 ShakeOffset(int height) const;

    // Applied to the window and to offscreen pictures.
    SceneDrawer::Options options;

    // Where the window's rasterised sprites are kept between runs (empty: not kept).
    std::filesystem::path spriteFolder;

    // On: a Draw phase in which nothing drawn changed since the last picture (see DrawWatch)
    // neither draws nor presents the window, and in the window's own pixels only the changed box
    // is drawn and shown. Offscreen pictures are drawn whenever asked.
    bool drawOnlyChanges = false;
    // The next Draw phase draws the window whole, whatever changed (exposed, resized).
    void RedrawWindow() { watch_.Invalidate(); }
    // Window pictures drawn and presented so far, and whether the last Draw phase presented one.
    int64_t windowFrames() const { return windowFrames_; }
    // Of those, the ones drawn only in part, and the pixels drawn in all (the window's own pixels).
    int64_t windowPartFrames() const { return windowPartFrames_; }
    int64_t windowPixelsDrawn() const { return windowPixelsDrawn_; }
    bool presentedLastFrame() const { return presentedLast_; }

    void OnPhase(FramePhase phase) override;
    // Pictures of the old scene are dropped; the next scene rasterises what it shows.
    void OnSceneUnloading() override;

  private:
    void DrawWindow();
    void DrawWindowPixels();
    void WriteCapture(SDL_Surface* captured);

    World& world_;
    SDL_Renderer* windowTarget_ = nullptr;
    std::unique_ptr<SceneDrawer> window_;
    // Without a GPU: the window, the pixels the drawer was made for, and (when the window's
    // pixels are not 32-bit RGB) the picture that is copied into them.
    SDL_Window* windowPixelsOf_ = nullptr;
    struct SurfaceShape {
        const void* surface = nullptr;
        const void* pixels = nullptr;
        int w = 0, h = 0, pitch = 0;
        bool operator==(const SurfaceShape&) const = default;
    };
    SurfaceShape windowShape_;
    SDL_Surface* windowPixels_ = nullptr;
    std::vector<SDL_Rect> rects_;  // the boxes shown this frame
    std::string capturePath_;
    std::unique_ptr<OffscreenTarget> offscreen_;
    double shakeStart_ = 0;
    double shakeEnd_ = 0;
    DrawWatch watch_;
    int64_t windowFrames_ = 0;
    int64_t windowPartFrames_ = 0;
    int64_t windowPixelsDrawn_ = 0;
    bool presentedLast_ = false;
};

// A screenshot of `world` through its Renderer service, or through a temporary offscreen surface
// when the world has none. False with the reason.
bool SaveScreenshot(World& world, const std::string& path, int width, int height,
                    std::string& error);

}  // namespace clover
