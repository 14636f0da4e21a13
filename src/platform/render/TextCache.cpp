/*
 * Renders labels with SDL_ttf and keeps each one under everything that shapes it: font, size,
 * text, colour, wrap width and justification. Get stamps a label with the current frame number;
 * EndFrame advances that number and drops labels whose stamp is too old, so without it nothing
 * expires. A returned pointer is good until EndFrame drops that label. Fonts stay open until the
 * cache goes.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace clover {

namespace {
// Frames a label stays cached after it was last drawn.
constexpr uint64_t kKeepFrames = 180;
constexpr int kMaxPixelSize = 512;
// Leaves the pointers set, so the entry must be erased or go away right after.
void Free(TextTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.pixels) SDL_FreeSurface(t.pixels);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, Assets& assets, Log& log)
    : renderer_(renderer), assets_(assets), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.Error("Text cannot be drawn: {}", TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, e] : textures_) Free(e.texture);
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    // SDL_ttf counts its initialisations, so a quit without a successful init would take away one
    // that belongs to another cache.
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(const std::string& name, int pixelSize) {
    auto key = std::make_pair(name, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Failure is remembered by name alone: after one size fails, no further size is opened, though
    // sizes already open are still found above.
    if (badFonts_.count(name)) return nullptr;
    std::string error;
    auto file = assets_.Resolve(AssetKind::Font, name, &error);
    TTF_Font* font = file ? TTF_OpenFont(file->string().c_str(), pixelSize) : nullptr;
    if (!font) {
        log_.Error("Font \"{}\" cannot be used: {}", name, file ? TTF_GetError() : error);
        badFonts_[name] = true;
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

const TextTexture* TextCache::Get(const std::string& fontName, int pixelSize,
                                  const std::string& text, uint32_t rgb, int wrapWidth,
                                  TextJustify justify) {
    if (!ttfReady_ || text.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    // Built after the size is capped, so sizes 600 and 800 share the 512 label, and before
    // wrapWidth is widened below, so a repeated request finds its entry.
    Key key{fontName, pixelSize, text, rgb, wrapWidth, static_cast<int>(justify)};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    TTF_Font* font = Font(fontName, pixelSize);
    if (!font) return nullptr;
    // The alignment is a setting of the font, which labels with other justifications share, so it
    // is set before each rendering.
    TTF_SetFontWrappedAlign(font, justify == TextJustify::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : justify == TextJustify::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                   : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                     static_cast<Uint8>(rgb), 255};
    if (wrapWidth > 0) {
        // Lines break between words only: a word wider than the rectangle sticks out of it whole
        // rather than being cut into letters.
        size_t start = 0;
        // Measures word by word and widens the limit to the widest: with a limit of 50, a word of
        // 80 pixels raises it to 81. Neighbouring separators give an empty word, which is skipped.
        while (start < text.size()) {
            size_t end = text.find_first_of(" \n", start);
            if (end == std::string::npos) end = text.size();
            int w = 0, h = 0;
            if (end > start &&
                TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0)
                wrapWidth = std::max(wrapWidth, w + 1);
            start = end + 1;
        }
    }
    // Wrapped rendering also breaks lines at '\n'; a width of 0 means "only there".
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour,
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!s) {
        log_.Error("Text \"{}\" cannot be drawn: {}", text, TTF_GetError());
        return nullptr;
    }
    TextTexture made;
    made.width = s->w;
    made.height = s->h;
    if (!renderer_) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return nullptr;
        SoftwareRasterizer::Premultiply(static_cast<uint32_t*>(argb->pixels), argb->w, argb->h,
                                        argb->pitch / 4);
        // The label owns this surface and `image` points into it. It is marked as not opaque
        // because the ground around the letters is transparent.
        made.pixels = argb;
        // Serials apart from the sprite cache's, so the two never name the same picture.
        made.image = {static_cast<const uint32_t*>(argb->pixels),
                      argb->w,
                      argb->h,
                      argb->pitch / 4,
                      false,
                      (uint64_t{1} << 62) + ++serial_};
    } else {
        made.texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (!made.texture) return nullptr;
        SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    }
    // Reached only on success, so a label that failed to render is tried again at the next
    // request.
    Entry& e = textures_[key];
    e.texture = made;
    e.lastUsed = frame_;
    return &e.texture;
}

void TextCache::EndFrame() {
    ++frame_;
    // Sweeps every 60th frame only. A label last drawn in frame 0 survives the sweep at 180, being
    // not yet over the limit, and goes at 240.
    if (frame_ % 60 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            Free(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace clover
