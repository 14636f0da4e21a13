#pragma once
// Text labels as textures of one SDL renderer (or pixels for the software rasteriser), through
// SDL2_ttf. Fonts are opened once per name and
// pixel size; a label's texture is kept while it is drawn and dropped a few seconds after it stops
// being drawn (readouts that change every second do not pile up).

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/SoftwareRasterizer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace clover {

class Assets;
class Log;

struct TextTexture {
    SDL_Texture* texture = nullptr;  // with an SDL renderer
    SDL_Surface* pixels = nullptr;   // without one: premultiplied ARGB, described by `image`
    RasterImage image;
    int width = 0, height = 0;  // pixels
};

// How the lines of a label line up with one another.
enum class TextJustify { Left, Center, Right };

class TextCache {
  public:
    // `renderer` nullptr: pixels for the software rasteriser. Calls TTF_Init / TTF_Quit around its
    // life; any number may exist at once.
    TextCache(SDL_Renderer* renderer, Assets& assets, Log& log);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text` in the font, `pixelSize` pixels high, colour 0xRRGGBB; lines longer than `wrapWidth`
    // pixels (0: no limit) wrap at spaces. nullptr for empty text or a font that cannot be opened
    // (one error line per font name).
    const TextTexture* Get(const std::string& fontName, int pixelSize, const std::string& text,
                           uint32_t rgb, int wrapWidth, TextJustify justify);

    // Once per drawn picture: forgets labels that were not drawn for a while.
    void EndFrame();
    size_t textureCount() const { return textures_.size(); }

  private:
    TTF_Font* Font(const std::string& name, int pixelSize);

    struct Entry {
        TextTexture texture;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, std::string, uint32_t, int, int>;

    SDL_Renderer* renderer_;
    Assets& assets_;
    Log& log_;
    bool ttfReady_ = false;
    uint64_t frame_ = 0;
    uint64_t serial_ = 0;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, bool> badFonts_;
    std::map<Key, Entry> textures_;
};

}  // namespace clover
