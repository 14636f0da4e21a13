#pragma once
// Lays sprites out on one picture, each over a checkerboard the size of its own canvas so that its
// margins and transparent parts show, with its name and native size written under it.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <vector>

namespace clover::tools {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct SheetEntry {
    std::string name;
    int nativeWidth = 0;  // canvas units
    int nativeHeight = 0;
    SurfacePtr picture;  // already rasterised to fit the cell
};

class ContactSheet {
  public:
    // cellSize: the square (in pixels) each sprite is fitted into; labels go below it.
    ContactSheet(int cellSize, int columns) : cellSize_(cellSize), columns_(columns) {}

    // The largest size, keeping the aspect, at which a sprite of this native size fits a cell.
    // Sprites smaller than a cell keep their native size.
    void FitSize(int nativeWidth, int nativeHeight, int& width, int& height) const;

    // font may be null: the cells are then drawn without labels.
    SurfacePtr Compose(const std::vector<SheetEntry>& entries, TTF_Font* font) const;

  private:
    static constexpr int kPadding = 8;
    static constexpr int kLabelHeight = 34;

    int cellSize_;
    int columns_;
};

}  // namespace clover::tools
