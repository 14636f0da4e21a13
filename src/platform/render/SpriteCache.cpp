/*
 * Turns sprite files into pictures ready to draw, one per name and scale bucket. Get picks the
 * bucket, FindSource loads the file once, and Rasterise makes the pixels, for an SVG from the disk
 * folder if a kept picture is there. The result ends as an SDL texture when there is a renderer
 * and as premultiplied pixels when there is none. Loaded sources outlive Clear, so a new base
 * scale makes pictures again without reading the sprite files again. Failures are remembered too,
 * as entries with nothing in them.
 */
#include "platform/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace clover {

namespace {

// Smallest and largest bucket relative to the base: pictures popping in from scale 0 reuse the
// smallest one instead of rasterising a texture per frame of their growth.
constexpr int kMinBucket = -4 * SpriteCache::kBucketsPerOctave;
// With 4 buckets per octave the range is -16 to 12, that is 1/16 to 8 times the base scale.
constexpr int kMaxBucket = 3 * SpriteCache::kBucketsPerOctave;

// Takes the alpha from the top byte of 32-bit words, so the surface has to be ARGB8888. A surface
// without pixels counts as opaque.
bool AllOpaque(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        // The pitch is in bytes, so the offset is added before the cast to 32-bit pixels.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, Assets& assets, Log& log)
    : renderer_(renderer), assets_(assets), log_(log) {
    SDL_RendererInfo info;
    // The limit can only shrink from its default; a reported size of 0 is ignored, and without a
    // renderer the default stands.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) maxTexture_ = std::min(maxTexture_, info.max_texture_width);
        if (info.max_texture_height > 0)
            maxTexture_ = std::min(maxTexture_, info.max_texture_height);
    }
}

// The renderer must still exist here: SDL destroys a renderer's textures along with it, and Clear
// would then destroy them a second time.
SpriteCache::~SpriteCache() {
    Clear();
    for (auto& [name, source] : sources_)
        if (source->pixels) SDL_FreeSurface(source->pixels);
}

// Pointers returned by Get dangle after this. A picture that failed to rasterise gets another try,
// but a name whose file failed stays failed, because sources_ is kept.
void SpriteCache::Clear() {
    for (auto& [key, t] : textures_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.pixels) SDL_FreeSurface(t.pixels);
    }
    textures_.clear();
}

void SpriteCache::SetBaseScale(float pixelsPerUnit) {
    // Written as a negation so that NaN is turned away with zero and negatives. A relative change
    // below one millionth is taken as rounding noise and keeps the textures.
    if (!(pixelsPerUnit > 0) || std::fabs(pixelsPerUnit - base_) < 1e-6f * base_) return;
    base_ = pixelsPerUnit;
    Clear();
}

int SpriteCache::Bucket(float pixelsPerUnit) const {
    // Zero, negative and NaN scales go to the smallest bucket, so the logarithm sees positive
    // ratios only.
    if (!(pixelsPerUnit > 0)) return kMinBucket;
    // With base 2 and 3 pixels per unit: log2(1.5) × 4 is about 2.34, so bucket 2, which
    // BucketScale turns back into about 2.83.
    float k = std::round(std::log2(pixelsPerUnit / base_) * kBucketsPerOctave);
    return static_cast<int>(Clamp(k, kMinBucket, kMaxBucket));
}

float SpriteCache::BucketScale(int bucket) const {
    return base_ * std::exp2(static_cast<float>(bucket) / kBucketsPerOctave);
}

SpriteCache::Source* SpriteCache::FindSource(const std::string& name) {
    auto it = sources_.find(name);
    if (it != sources_.end()) return it->second->ok ? it->second.get() : nullptr;
    auto source = std::make_unique<Source>();
    Source& s = *source;
    // Stored before loading, so an early return leaves an entry with ok false: later calls return
    // nullptr without reading or logging again. The reference `s` stays good because moving the
    // unique_ptr does not move the object.
    sources_[name] = std::move(source);

    std::string error;
    auto file = assets_.Resolve(AssetKind::Sprite, name, &error);
    if (!file) {
        log_.Error("Sprite \"{}\" cannot be drawn: {}", name, error);
        return nullptr;
    }
    if (file->extension() == ".svg") {
        std::ifstream in(*file, std::ios::binary);
        s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        auto size = assets_.SpriteSize(name);
        if (s.bytes.empty() || !size || size->x <= 0 || size->y <= 0) {
            log_.Error("Sprite \"{}\" cannot be drawn: {} has no width and height", name,
                       file->string());
            return nullptr;
        }
        s.svg = true;
        s.hash = 0xcbf29ce484222325ull;
        // The cast keeps bytes from 0x80 up from being sign-extended into the high bits. The hash
        // names the kept files, so changing this calculation makes the existing ones unfindable.
        for (char c : s.bytes) s.hash = (s.hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        s.nativeW = static_cast<int>(std::lround(size->x));
        s.nativeH = static_cast<int>(std::lround(size->y));
    } else {
        SDL_Surface* loaded = IMG_Load(file->string().c_str());
        if (!loaded) {
            log_.Error("Sprite \"{}\" cannot be drawn: {}", name, IMG_GetError());
            return nullptr;
        }
        // Later steps read the pixels as 32-bit ARGB words, whatever format the file had.
        s.pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!s.pixels) {
            log_.Error("Sprite \"{}\" cannot be drawn: {}", name, SDL_GetError());
            return nullptr;
        }
        s.nativeW = s.pixels->w;
        s.nativeH = s.pixels->h;
    }
    s.ok = true;
    return &s;
}

namespace {

// A kept picture: this header, then width × height ARGB8888 pixels, rows without padding.
struct DiskHeader {
    // The fields fill 24 bytes without padding, which lets ReadDisk compare whole headers with
    // memcmp. If the layout changes, these bytes must change too, or old files would pass as new
    // ones.
    char magic[8] = {'C', 'L', 'V', 'R', 'P', 'I', 'X', '1'};
    uint32_t width = 0, height = 0;
    uint64_t hash = 0;
};

}  // namespace

std::filesystem::path SpriteCache::DiskFile(const Source& source, int w, int h) const {
    // A hash of 0x2a at 64 by 32 gives 000000000000002a-64x32.argb.
    return disk_ / fmt::format("{:016x}-{}x{}.argb", source.hash, w, h);
}

SDL_Surface* SpriteCache::ReadDisk(const Source& source, int w, int h) {
    if (disk_.empty()) return nullptr;
    std::ifstream in(DiskFile(source, w, h), std::ios::binary);
    if (!in) return nullptr;
    DiskHeader want, got;
    want.width = static_cast<uint32_t>(w);
    want.height = static_cast<uint32_t>(h);
    want.hash = source.hash;
    // A short file or a header that differs in any field counts as not kept, and the caller
    // rasterises instead.
    if (!in.read(reinterpret_cast<char*>(&got), sizeof got) ||
        std::memcmp(&want, &got, sizeof want) != 0)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    bool ok = true;
    // Read row by row because the surface's pitch may be wider than the w × 4 bytes stored.
    for (int y = 0; y < h && ok; ++y)
        ok = static_cast<bool>(
            in.read(static_cast<char*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch,
                    static_cast<std::streamsize>(w) * 4));
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    ++diskReads_;
    return out;
}

void SpriteCache::WriteDisk(const Source& source, SDL_Surface* pixels) {
    if (disk_.empty() || !pixels) return;
    // File system errors land in `ec` instead of throwing: keeping a picture is optional, and the
    // caller uses the one in memory either way.
    std::error_code ec;
    std::filesystem::create_directories(disk_, ec);
    const std::filesystem::path file = DiskFile(source, pixels->w, pixels->h);
    // Written aside and renamed: a reader never sees half a picture.
    std::filesystem::path part = file;
    part += fmt::format(".{:x}.part", SDL_GetPerformanceCounter());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        DiskHeader header;
        header.width = static_cast<uint32_t>(pixels->w);
        header.height = static_cast<uint32_t>(pixels->h);
        header.hash = source.hash;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        for (int y = 0; y < pixels->h && out; ++y)
            out.write(static_cast<const char*>(pixels->pixels) +
                          static_cast<ptrdiff_t>(y) * pixels->pitch,
                      static_cast<std::streamsize>(pixels->w) * 4);
        if (!out) {
            out.close();
            std::filesystem::remove(part, ec);
            log_.Trace("Sprite pictures cannot be kept in {}", disk_.string());
            return;
        }
    }
    // The block above has closed the stream, so its buffered bytes are written before the file
    // gets its final name.
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

// Returns a new surface that the caller must free, or nullptr. Only SVGs go through the disk
// folder.
SDL_Surface* SpriteCache::Rasterise(Source& source, int w, int h) {
    if (source.svg)
        if (SDL_Surface* kept = ReadDisk(source, w, h)) return kept;
    // Counted after the disk attempt, so a kept picture does not add to it.
    ++rasterCount_;
    if (source.svg) {
        SDL_RWops* rw =
            SDL_RWFromConstMem(source.bytes.data(), static_cast<int>(source.bytes.size()));
        SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        // The loader leaves the stream open, so it is closed here. It read straight from
        // source.bytes, which had to stay unchanged until now.
        if (rw) SDL_RWclose(rw);
        if (!raw) return nullptr;
        SDL_Surface* out = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        WriteDisk(source, out);
        return out;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (w == source.pixels->w && h == source.pixels->h) {
        // With blending on, translucent pixels would be mixed into the empty surface and come out
        // darker.
        SDL_SetSurfaceBlendMode(source.pixels, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(source.pixels, nullptr, out, nullptr);
    } else if (SDL_SoftStretchLinear(source.pixels, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

const SpriteTexture* SpriteCache::GetShown(const std::string& name, float width, float height) {
    Source* source = FindSource(name);
    if (!source) return nullptr;
    // A 100×50 sprite shown at 200×50 has scales 2 and 1 and is made for 2: the height is shrunk
    // when drawn, rather than the width being enlarged and blurred.
    return Get(name, std::max(width / source->nativeW, height / source->nativeH));
}

const SpriteTexture* SpriteCache::Get(const std::string& name, float pixelsPerUnit) {
    int bucket = Bucket(pixelsPerUnit);
    auto key = std::make_pair(name, bucket);
    if (auto it = textures_.find(key); it != textures_.end())
        return it->second.texture || it->second.pixels ? &it->second : nullptr;

    // Inserted before the work, so a failure leaves an entry with neither texture nor pixels,
    // which the lookup above answers with nullptr at once.
    SpriteTexture& t = textures_[key];
    Source* source = FindSource(name);
    if (!source) return nullptr;
    float scale = BucketScale(bucket);
    // Shrinks both sides alike to stay within the texture limit: a 1000×500 sprite at scale 8 with
    // a limit of 4096 gets fit 0.512 and becomes 4096×2048.
    float fit = std::min(
        1.0f, static_cast<float>(maxTexture_) / std::max(source->nativeW, source->nativeH) / scale);
    // Tiny scales could round to 0, and a surface needs at least one pixel each way.
    int w = std::max(1, static_cast<int>(std::lround(source->nativeW * scale * fit)));
    int h = std::max(1, static_cast<int>(std::lround(source->nativeH * scale * fit)));
    SDL_Surface* pixels = Rasterise(*source, w, h);
    if (!pixels) {
        log_.Error("Sprite \"{}\" cannot be drawn: {}", name, IMG_GetError());
        return nullptr;
    }
    t.opaque = AllOpaque(pixels);
    t.width = pixels->w;
    t.height = pixels->h;
    if (!renderer_) {
        SoftwareRasterizer::Premultiply(static_cast<uint32_t*>(pixels->pixels), pixels->w,
                                        pixels->h, pixels->pitch / 4);
        // The entry owns the surface and `image` merely points into it. The serial keeps counting
        // across Clear, so a new picture at a reused address is still told apart.
        t.pixels = pixels;
        t.image = {static_cast<const uint32_t*>(pixels->pixels),
                   pixels->w,
                   pixels->h,
                   pixels->pitch / 4,
                   t.opaque,
                   ++serial_};
    } else {
        t.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
        SDL_FreeSurface(pixels);
        if (!t.texture) {
            log_.Error("Sprite \"{}\" cannot be drawn: {}", name, SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
    log_.Trace("Sprite \"{}\" rasterised at {}x{}", name, t.width, t.height);
    return &t;
}

}  // namespace clover
