// clover-spritesheet: checks that every SVG sprite in a folder keeps to the drawable subset and
// rasterises them all, through the same SDL2_image loader the game uses, into one contact-sheet
// PNG.
//
// Exit status: 0 all sprites are fine; 2 a sprite is outside the subset, cannot be read by the
// rasteriser or draws nothing (each fault is printed as FILE:LINE: <element>: message); 1 the
// command line, the folder or the output file is at fault.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "SvgSubsetChecker.h"

namespace fs = std::filesystem;
using clover::tools::ContactSheet;
using clover::tools::SheetEntry;
using clover::tools::SurfacePtr;
using clover::tools::SvgSubsetChecker;

namespace {

// Binary mode keeps the bytes as they are on disk. When the file cannot be opened, out is left
// untouched.
bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Looks for one pixel whose alpha is not zero. Converting to RGBA32 first fixes the byte order as
// R, G, B, A on any platform, so alpha is at offset 3 of each four-byte pixel.
bool DrawsSomething(SDL_Surface* surface) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    // A failed conversion says nothing about the picture, so the sprite is not reported as blank.
    if (!rgba) return true;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by w * 4, because a surface may pad its rows.
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 0) return true;
    }
    return false;
}

// A width of zero or less asks for the sprite's own size; otherwise the vector text is drawn
// afresh at the given size. The stream reads the string's memory in place, so text must stay alive
// and unchanged during the call. The result is null when loading fails.
SurfacePtr Rasterise(const std::string& text, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return nullptr;
    if (width <= 0) return SurfacePtr(IMG_Load_RW(rw, 1));
    return SurfacePtr(IMG_LoadSizedSVG_RW(rw, width, height));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Check SVG sprites against the drawable subset and draw a contact sheet."};
    std::string folder;
    std::string outPath = "spritesheet.png";
    int cellSize = 200;
    int columns = 10;
    std::vector<std::string> filters;
    bool checkOnly = false;
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    app.add_option("folder", folder, "folder of NAME.svg sprites")->required();
    app.add_option("-o,--out", outPath, "contact sheet to write (PNG)");
    app.add_option("--cell", cellSize, "cell size in pixels; larger sprites are scaled down")
        ->check(CLI::Range(48, 4096));
    app.add_option("--columns", columns, "cells per row")->check(CLI::Range(1, 100));
    app.add_option("--filter", filters, "only sprites whose name contains this text (repeatable)");
    app.add_flag("--check-only", checkOnly,
                 "check the subset and that each sprite loads; no sheet");
    app.add_option("--font", fontPath, "TrueType font for the labels (none: no labels)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 returns 0 for --help and its own non-zero codes for real errors. Those are folded
        // into 1, because 2 is reserved for sprite faults.
        int shown = app.exit(e);  // prints help, or the error and a hint
        return shown == 0 ? 0 : 1;
    }

    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "clover-spritesheet: '%s' is not a folder\n", folder.c_str());
        return 1;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // The extension comparison is case-sensitive, so cat.SVG is skipped.
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        std::string name = entry.path().stem().string();
        // Several filters widen the choice: one match is enough. They are tested against the name
        // without its extension, so "cat" picks cat_idle.svg but "svg" does not.
        bool wanted = filters.empty() ||
                      std::any_of(filters.begin(), filters.end(), [&](const std::string& f) {
                          return name.find(f) != std::string::npos;
                      });
        if (wanted) files.push_back(entry.path());
    }
    // If the folder cannot be opened, the iterator starts at its end and the loop above does
    // nothing. This test has to come before the empty check, or the failure would be reported as a
    // folder without sprites.
    if (ec) {
        std::fprintf(stderr, "clover-spritesheet: cannot list '%s': %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting gives messages and sheet cells the same order on
    // each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "clover-spritesheet: no .svg sprites in '%s'\n", folder.c_str());
        return 1;
    }

    // No subsystem is requested: the work is done on surfaces in memory, so no display is needed.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "clover-spritesheet: SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Font* font = nullptr;
    // TTF_Init comes last in the condition, so it runs only when labels are wanted. If it or the
    // font fails, font stays null and the run carries on without affecting the exit status.
    if (!checkOnly && !fontPath.empty() && fontPath != "none" && TTF_Init() == 0) {
        font = TTF_OpenFont(fontPath.c_str(), 13);
        if (!font) std::fprintf(stderr, "clover-spritesheet: no labels (%s)\n", TTF_GetError());
    }

    SvgSubsetChecker checker;
    ContactSheet sheet(cellSize, columns);
    std::vector<SheetEntry> entries;
    // Counts messages, not sprites: one file with two subset faults that also draws nothing adds
    // 3.
    int faults = 0;
    for (const fs::path& path : files) {
        std::string text;
        std::string shown = path.string();
        if (!ReadFile(path, text)) {
            std::fprintf(stderr, "%s: cannot be read\n", shown.c_str());
            ++faults;
            continue;
        }
        // Subset faults do not end the work on a sprite. It is still rasterised and can still get
        // its cell on the sheet, unlike a file that cannot be read or loaded, which is skipped.
        for (const auto& f : checker.Check(text)) {
            std::fprintf(stderr, "%s:%d: <%s>: %s\n", shown.c_str(), f.line, f.element.c_str(),
                         f.message.c_str());
            ++faults;
        }
        // Needed even with --check-only, since loading and drawing something are part of the
        // check.
        SurfacePtr native = Rasterise(text, 0, 0);
        if (!native) {
            std::fprintf(stderr, "%s: the rasteriser cannot read it: %s\n", shown.c_str(),
                         IMG_GetError());
            ++faults;
            continue;
        }
        if (!DrawsSomething(native.get())) {
            std::fprintf(stderr, "%s: draws nothing\n", shown.c_str());
            ++faults;
        }
        if (checkOnly) continue;
        SheetEntry entry;
        entry.name = path.stem().string();
        // The native size must be copied before native may be moved into the entry below, which
        // leaves it null.
        entry.nativeWidth = native->w;
        entry.nativeHeight = native->h;
        int w = 0;
        int h = 0;
        sheet.FitSize(native->w, native->h, w, h);
        // When the fitted size equals the native one, the surface already drawn is reused.
        // Otherwise the sprite is rasterised again from its text, which keeps edges sharper than
        // shrinking pixels would.
        entry.picture =
            (w == native->w && h == native->h) ? std::move(native) : Rasterise(text, w, h);
        entries.push_back(std::move(entry));
    }

    int status = faults > 0 ? 2 : 0;
    if (!checkOnly) {
        SurfacePtr picture = sheet.Compose(entries, font);
        if (!picture || IMG_SavePNG(picture.get(), outPath.c_str()) != 0) {
            std::fprintf(stderr, "clover-spritesheet: cannot write '%s': %s\n", outPath.c_str(),
                         SDL_GetError());
            // A sprite fault outranks a failed write: with 3 faults and an unwritable output file
            // the status stays 2, and it becomes 1 only when the sprites were fine.
            status = status ? status : 1;
        } else {
            std::printf("wrote %s: %zu sprites\n", outPath.c_str(), entries.size());
        }
    }
    std::printf("%zu sprites checked, %d fault%s\n", files.size(), faults, faults == 1 ? "" : "s");
    // The font has to be closed while SDL_ttf is still running. TTF_WasInit covers the runs that
    // never started it, such as --check-only, and those where it started but the font did not
    // open.
    if (font) TTF_CloseFont(font);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return status;
}
