#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace clover {

namespace {

// A point of the unit square (s right, t up) placed in the rectangle, with its texture coordinate.
UiVertex At(const UiRect& r, Vec2 st) {
    Vec2 size = r.size();
    return {{r.min.x + st.x * size.x, r.min.y + st.y * size.y}, {st.x, 1 - st.y}};
}

void Triangle(const UiRect& r, Vec2 a, Vec2 b, Vec2 c, std::vector<UiVertex>& out) {
    out.push_back(At(r, a));
    out.push_back(At(r, b));
    out.push_back(At(r, c));
}

void Square(const UiRect& r, Vec2 lo, Vec2 hi, std::vector<UiVertex>& out) {
    Triangle(r, lo, {lo.x, hi.y}, hi, out);
    Triangle(r, lo, hi, {hi.x, lo.y}, out);
}

// Where a ray from `c` (inside or on the edge of the unit square) at `deg` leaves the square.
Vec2 Exit(Vec2 c, float deg) {
    constexpr float kEps = 1e-6f;
    float rad = deg * kDegToRad;
    Vec2 d{std::cos(rad), std::sin(rad)};
    float t = 1e9f;
    if (d.x > kEps) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -kEps) t = std::min(t, -c.x / d.x);
    if (d.y > kEps) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -kEps) t = std::min(t, -c.y / d.y);
    Vec2 p = c + d * t;
    return {Clamp(p.x, 0, 1), Clamp(p.y, 0, 1)};
}

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// A pie of `sweep` degrees around `c`, starting at `start` degrees (counter-clockwise positive),
// turning clockwise or not, cut by the unit square: a fan of triangles from the centre.
void Pie(const UiRect& r, Vec2 c, float start, float sweep, bool clockwise,
         std::vector<UiVertex>& out) {
    const float dir = clockwise ? -1.0f : 1.0f;
    struct Corner {
        float along;
        Vec2 p;
    };
    Corner corners[4];
    int n = 0;
    for (Vec2 k : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        Vec2 v = k - c;
        if (v.Length() < 1e-6f) continue;
        float angle = std::atan2(v.y, v.x) * kRadToDeg;
        float along = Wrap360(dir * (angle - start));
        if (along > 1e-4f && along < sweep - 1e-4f) corners[n++] = {along, k};
    }
    // At most four corners: an insertion sort (std::sort here trips a false array-bounds warning
    // in g++ 12 at -O3).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && corners[j].along < corners[j - 1].along; --j)
            std::swap(corners[j], corners[j - 1]);
    Vec2 prev = Exit(c, start);
    for (int i = 0; i < n; ++i) {
        Triangle(r, c, prev, corners[i].p, out);
        prev = corners[i].p;
    }
    Triangle(r, c, prev, Exit(c, start + dir * sweep), out);
}

}  // namespace

void AppendQuad(const UiRect& rect, std::vector<UiVertex>& out) {
    Square(rect, {0, 0}, {1, 1}, out);
}

void AppendFill(const UiRect& rect, const FillSettings& fill, std::vector<UiVertex>& out) {
    const float a = Clamp(fill.amount, 0, 1);
    if (a <= 0) return;
    const int o = fill.origin;
    switch (fill.method) {
        case FillMethod::Horizontal:
            if (o == 1)
                Square(rect, {1 - a, 0}, {1, 1}, out);
            else
                Square(rect, {0, 0}, {a, 1}, out);
            return;
        case FillMethod::Vertical:
            if (o == 1)
                Square(rect, {0, 1 - a}, {1, 1}, out);
            else
                Square(rect, {0, 0}, {1, a}, out);
            return;
        case FillMethod::Radial90: {
            // Centre at the origin corner; the quarter pie starts on the edge it turns away from.
            static constexpr Vec2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float kFirstEdge[4] = {0, 270, 180, 90};  // counter-clockwise start
            int k = ((o % 4) + 4) % 4;
            float start = fill.clockwise ? kFirstEdge[k] + 90 : kFirstEdge[k];
            Pie(rect, kCentre[k], start, 90 * a, fill.clockwise, out);
            return;
        }
        case FillMethod::Radial180: {
            static constexpr Vec2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float kFirstEdge[4] = {0, 270, 180, 90};
            int k = ((o % 4) + 4) % 4;
            float start = fill.clockwise ? kFirstEdge[k] + 180 : kFirstEdge[k];
            Pie(rect, kCentre[k], start, 180 * a, fill.clockwise, out);
            return;
        }
        case FillMethod::Radial360: {
            static constexpr float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
            int k = ((o % 4) + 4) % 4;
            Pie(rect, {0.5f, 0.5f}, kStart[k], 360 * a, fill.clockwise, out);
            return;
        }
    }
}

float TrianglesArea(const std::vector<UiVertex>& t) {
    float sum = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vec2 u = t[i + 1].position - t[i].position, v = t[i + 2].position - t[i].position;
        sum += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return sum;
}

}  // namespace clover
