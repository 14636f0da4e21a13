#pragma once
// Sprite pictures ready to draw: textures of one SDL renderer, or premultiplied pixels for the
// software rasteriser when there is no SDL renderer. An SVG is rasterised at the size it is shown,
// rounded to a scale bucket, once per bucket; a PNG is smoothed to the bucket from its pixels. The
// textures belong to the renderer given at construction and go with the cache.
//
// With a disk folder set, every SVG rasterised is also kept there as plain pixels, named by the
// SVG's contents and the size, so the next start at the same display scale reads instead of
// rasterising (a changed picture gets a new name; unreadable files are rasterised again).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/SoftwareRasterizer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace clover {

class Assets;
class Log;

struct SpriteTexture {
    SDL_Texture* texture = nullptr;  // with an SDL renderer
    SDL_Surface* pixels = nullptr;   // without one: premultiplied ARGB, described by `image`
    RasterImage image;
    int width = 0, height = 0;  // pixels
    bool opaque = false;        // every pixel has full alpha: drawn without blending when untinted
};

class SpriteCache {
  public:
    // Buckets per doubling of the scale: a picture is never drawn more than ~9 % off the size it
    // was rasterised at.
    static constexpr int kBucketsPerOctave = 4;

    // `renderer` nullptr: pixels for the software rasteriser.
    SpriteCache(SDL_Renderer* renderer, Assets& assets, Log& log);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Pixels per canvas unit of the output at scale 1 (window height / reference height). Bucket
    // sizes are measured from it, so a sprite shown at its native size is always rasterised at
    // exactly that size. A change drops every texture.
    void SetBaseScale(float pixelsPerUnit);
    float baseScale() const { return base_; }

    // The sprite shown at `pixelsPerUnit` pixels per native unit. nullptr (and one error line per
    // name) when it cannot be found or read.
    const SpriteTexture* Get(const std::string& name, float pixelsPerUnit);
    // The sprite for a rectangle `width`×`height` pixels on screen (stretched pictures are
    // rasterised at the larger of the two scales).
    const SpriteTexture* GetShown(const std::string& name, float width, float height);

    // The bucket a scale falls in and the scale the bucket is rasterised at.
    int Bucket(float pixelsPerUnit) const;
    float BucketScale(int bucket) const;

    // Where rasterised SVGs are kept between runs (empty: nowhere). Created when first written.
    void SetDiskFolder(std::filesystem::path folder) { disk_ = std::move(folder); }
    // Pictures read from the disk folder instead of rasterised (tests).
    int diskReads() const { return diskReads_; }

    void Clear();
    // How many times a picture was rasterised or resampled (tests: once per bucket).
    int rasterCount() const { return rasterCount_; }
    size_t textureCount() const { return textures_.size(); }

  private:
    struct Source {
        bool ok = false;
        bool svg = false;
        std::vector<char> bytes;        // the SVG file
        uint64_t hash = 0;              // of `bytes`
        SDL_Surface* pixels = nullptr;  // the PNG, ARGB8888
        int nativeW = 0, nativeH = 0;
    };
    Source* FindSource(const std::string& name);
    SDL_Surface* Rasterise(Source& source, int w, int h);
    std::filesystem::path DiskFile(const Source& source, int w, int h) const;
    SDL_Surface* ReadDisk(const Source& source, int w, int h);
    void WriteDisk(const Source& source, SDL_Surface* pixels);

    SDL_Renderer* renderer_;
    Assets& assets_;
    Log& log_;
    float base_ = 1;
    int maxTexture_ = 4096;
    int rasterCount_ = 0;
    int diskReads_ = 0;
    std::filesystem::path disk_;
    uint64_t serial_ = 0;
    std::map<std::string, std::unique_ptr<Source>> sources_;
    std::map<std::pair<std::string, int>, SpriteTexture> textures_;
};

}  // namespace clover
