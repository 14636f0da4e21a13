#pragma once
// Knows what of a world's picture would differ from the last one drawn, so that a window can skip
// frames in which nothing a child could see changed, and draw only the changed part of the others.
//
// It follows what the drawing draws, in drawing order: every shown image, text and live particle
// system that lies on the output, signed with its drawn fields and its place on screen (the
// transforms' cached matrices: a move of any ancestor shows), and the frame as a whole (the
// output's size, the camera's background, the ads on show). What lies off screen or draws nothing
// (a room scrolled away, hidden pictures, empty helpers) may change unseen. Components never
// report anything; a tween or clip changes what it touches and so is seen.
//
//   DrawWatch watch;
//   DrawWatch::Damage d = watch.Look(world, width, height);
//   if (d.whole) draw everything; else if (d.any) draw only d.boxes; else draw nothing.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/FillGeometry.h"

namespace clover {

class Transform;
class World;

class DrawWatch {
  public:
    // Whole output pixels [x0, x1) × [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        int64_t area() const { return empty() ? 0 : int64_t(x1 - x0) * (y1 - y0); }
        void Add(const PixelBox& o);
        // Overlapping, or apart by at most `gap` pixels.
        bool Near(const PixelBox& o, int gap) const;
        bool operator==(const PixelBox&) const = default;
    };
    // What must be drawn again: nothing, a few boxes apart from each other, or (`whole`)
    // everything.
    struct Damage {
        bool any = false;
        bool whole = false;
        std::vector<PixelBox> boxes;  // the output's box when whole
        PixelBox bounds() const;
        int64_t area() const;
        // `b` joins the box it is near; at most kMaxBoxes stay apart (the two that grow least
        // together are joined).
        void Add(const PixelBox& b);
    };
    static constexpr int kMaxBoxes = 4;

    // What changed for an output `width`×`height` pixels since the last Look (remembered as
    // drawn), or everything after Invalidate, a new size or a new frame.
    Damage Look(const World& world, int width, int height);
    // Look, answered as changed or not.
    bool Changed(const World& world, int width, int height) {
        return Look(world, width, height).any;
    }
    // The next Look is everything (a window exposed or resized, a picture shaken).
    void Invalidate() { invalid_ = true; }

    // Above this share of the output the changed boxes are drawn whole (it costs about the same).
    static constexpr double kWholeShare = 0.6;

  private:
    struct Drawn {
        const void* key;
        uint64_t sign;
        PixelBox box;
        bool operator==(const Drawn&) const = default;  // drawn the same, in the same place
    };
    void Walk(const World& world, const Transform& t, const Affine2& parentToScreen);
    // `at`: output pixels (nothing is recorded off the output).
    void Record(const void* key, uint64_t sign, const UiRect& at);
    Damage Compare() const;

    int width_ = 0, height_ = 0;
    Affine2 view_;  // world units to output pixels
    uint64_t frameSign_ = 0, lastFrameSign_ = 0;
    std::vector<Drawn> now_, last_;
    mutable std::unordered_map<const void*, std::size_t> lastIndex_;
    std::vector<const Transform*> roots_;
    bool invalid_ = true;
};

}  // namespace clover
