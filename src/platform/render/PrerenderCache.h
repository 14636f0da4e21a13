#pragma once
// For the software rasteriser: pictures it would otherwise resample in every frame (turned,
// mirrored, or shown at another size than they were rasterised at) are drawn once into a picture of
// their own when they keep the same pose for three frames running, and from then on copied pixel
// for pixel. Things that move, turn or grow miss and are resampled as before.

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "platform/render/SoftwareRasterizer.h"

namespace clover {

class PrerenderCache {
  public:
    // The ready picture of `image` drawn on origin + s·u + t·v (see SoftwareRasterizer::Draw), and
    // in `x`, `y` the pixel its top left corner goes on; nullptr when the pose is new (draw
    // directly).
    const RasterImage* Find(const RasterImage& image, Vec2 origin, Vec2 u, Vec2 v, int& x, int& y);
    // Once per picture: forgets poses not seen for a while.
    void EndFrame();
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    // Pictures drawn so far (tests).
    int builds() const { return builds_; }

  private:
    // Picture, u and v in 1/32 pixel, and the origin's fraction of a pixel in quarters.
    using Key = std::tuple<uint64_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t>;
    struct Entry {
        std::vector<uint32_t> pixels;
        RasterImage image;
        int offsetX = 0, offsetY = 0;  // of its top left pixel from the origin's whole pixel
        uint64_t lastUsed = 0;
        int streak = 0;  // frames running this pose was drawn in, after the first
        bool ready = false;
    };
    bool Build(const RasterImage& image, Vec2 frac, Vec2 u, Vec2 v, Entry& e);

    std::map<Key, Entry> entries_;
    uint64_t frame_ = 10;  // above any fresh entry's lastUsed + 1
    int builds_ = 0;
};

}  // namespace clover
