/*
 * Composes a grid of sprites on a white sheet, one cell per entry, filled row by row. Pictures
 * should already have the size FitSize gives, since Compose centres them as they come and does not
 * scale them. Within a cell the background comes first, then the checkerboard, the sprite and two
 * label lines, so later layers cover earlier ones.
 */
#include "ContactSheet.h"

#include <algorithm>

namespace clover::tools {
namespace {

void FillCheckerboard(SDL_Surface* sheet, SDL_Rect area) {
    constexpr int kSquare = 8;
    Uint32 light = SDL_MapRGBA(sheet->format, 0xf2, 0xf2, 0xf2, 0xff);
    Uint32 dark = SDL_MapRGBA(sheet->format, 0xc8, 0xc8, 0xc8, 0xff);
    for (int y = 0; y < area.h; y += kSquare) {
        for (int x = 0; x < area.w; x += kSquare) {
            // Edge squares are cut to the area: a width of 20 gives squares of 8, 8 and 4.
            SDL_Rect square{area.x + x, area.y + y, std::min(kSquare, area.w - x),
                            std::min(kSquare, area.h - y)};
            bool odd = ((x / kSquare) + (y / kSquare)) % 2 == 1;
            SDL_FillRect(sheet, &square, odd ? dark : light);
        }
    }
}

void DrawLabel(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int centreX, int top,
               int maxWidth) {
    // Long names are set smaller until they fit the cell; past the smallest size they are cut.
    constexpr int kSizes[] = {13, 12, 11, 10, 9};
    SDL_Color ink{0x30, 0x24, 0x1a, 0xff};
    SurfacePtr label;
    for (int size : kSizes) {
        TTF_SetFontSize(font, size);
        label.reset(TTF_RenderUTF8_Blended(font, text.c_str(), ink));
        if (!label || label->w <= maxWidth) break;
    }
    // The size is a setting of the shared font, so it is left at the largest whatever the loop
    // ended on.
    TTF_SetFontSize(font, kSizes[0]);
    if (!label) return;
    // If even the smallest size is too wide, the right end of the text is lost.
    SDL_Rect src{0, 0, std::min(label->w, maxWidth), label->h};
    SDL_Rect dst{centreX - src.w / 2, top, src.w, src.h};
    SDL_BlitSurface(label.get(), &src, sheet, &dst);
}

}  // namespace

void ContactSheet::FitSize(int nativeWidth, int nativeHeight, int& width, int& height) const {
    int room = cellSize_ - 2 * kPadding;
    // With cellSize_ 128 the room is 112, so a 224 x 56 sprite gets scale 0.5 and becomes 112 x
    // 28.
    double scale = std::min({1.0, static_cast<double>(room) / std::max(1, nativeWidth),
                             static_cast<double>(room) / std::max(1, nativeHeight)});
    width = std::max(1, static_cast<int>(nativeWidth * scale + 0.5));
    height = std::max(1, static_cast<int>(nativeHeight * scale + 0.5));
}

SurfacePtr ContactSheet::Compose(const std::vector<SheetEntry>& entries, TTF_Font* font) const {
    // With no entries this gives one column and no rows, and the sheet is a single blank cell.
    int columns = std::max(1, std::min(columns_, static_cast<int>(entries.size())));
    // Rounds up: 7 entries in 3 columns take 3 rows.
    int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    int cellHeight = cellSize_ + (font ? kLabelHeight : 0);
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(
        0, columns * cellSize_, std::max(1, rows) * cellHeight, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sheet) return nullptr;
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 0xff, 0xff, 0xff, 0xff));

    for (size_t i = 0; i < entries.size(); ++i) {
        const SheetEntry& e = entries[i];
        int cx = static_cast<int>(i) % columns * cellSize_;
        int cy = static_cast<int>(i) / columns * cellHeight;
        SDL_Rect frame{cx + 1, cy + 1, cellSize_ - 2, cellHeight - 2};
        SDL_FillRect(sheet.get(), &frame, SDL_MapRGBA(sheet->format, 0xfa, 0xf6, 0xee, 0xff));
        if (e.picture) {
            SDL_Rect at{cx + (cellSize_ - e.picture->w) / 2, cy + (cellSize_ - e.picture->h) / 2,
                        e.picture->w, e.picture->h};
            FillCheckerboard(sheet.get(), at);
            // This changes the caller's surface even though entries is const. Blending lets the
            // checkerboard show through transparent pixels.
            SDL_SetSurfaceBlendMode(e.picture.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(e.picture.get(), nullptr, sheet.get(), &at);
        }
        if (font) {
            int mid = cx + cellSize_ / 2;
            DrawLabel(sheet.get(), font, e.name, mid, cy + cellSize_, cellSize_ - 4);
            DrawLabel(sheet.get(), font,
                      std::to_string(e.nativeWidth) + " x " + std::to_string(e.nativeHeight), mid,
                      cy + cellSize_ + kLabelHeight / 2, cellSize_ - 4);
        }
    }
    return sheet;
}

}  // namespace clover::tools
