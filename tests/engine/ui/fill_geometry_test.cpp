/*
 * Checks the triangles that AppendFill and Image produce for partly filled pictures. One test runs
 * a table of fills and compares covered area, bounds and texture coordinates; since area cannot
 * tell a fill from its mirror image, a second looks for particular corner vertices. The last loads
 * a small canvas from JSON and follows an Image from its local rectangle to world corners, hit
 * testing, geometry and aspect handling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Image.h"

namespace clover {
namespace {

// Gives the partial wedge in the expected radial areas. For Radial360 at 0.3 the sweep is 108
// degrees: the first 90 cover a quarter of the unit square, and the other 18 add a triangle with
// legs 0.5 and 0.5 * tan 18, so 0.25 + 0.125 * 0.325 = 0.291.
float TanDeg(float d) {
    return std::tan(d * kDegToRad);
}

struct FillCase {
    const char* name;
    // Rows list the method, origin, amount and whether the sweep is clockwise. The origin is read
    // per method: 1 is the right for Horizontal but the top for Vertical.
    FillSettings fill;
    float fraction;  // of the rectangle's area
};

// The rectangle stretched to a unit square: the radial areas follow from the swept angle.
const FillCase kCases[] = {
    {"horizontal 0", {FillMethod::Horizontal, 0, 0.0f, true}, 0},
    {"horizontal 0.3", {FillMethod::Horizontal, 0, 0.3f, true}, 0.3f},
    {"horizontal 0.5 right", {FillMethod::Horizontal, 1, 0.5f, true}, 0.5f},
    {"horizontal 1", {FillMethod::Horizontal, 0, 1.0f, true}, 1},
    {"vertical 0", {FillMethod::Vertical, 0, 0.0f, true}, 0},
    {"vertical 0.3", {FillMethod::Vertical, 0, 0.3f, true}, 0.3f},
    {"vertical 0.5 top", {FillMethod::Vertical, 1, 0.5f, true}, 0.5f},
    {"vertical 1", {FillMethod::Vertical, 1, 1.0f, true}, 1},
    {"radial360 0", {FillMethod::Radial360, 0, 0.0f, true}, 0},
    {"radial360 0.3", {FillMethod::Radial360, 0, 0.3f, true}, 0.25f + 0.125f * TanDeg(18)},
    {"radial360 0.3 ccw from top",
     {FillMethod::Radial360, 2, 0.3f, false},
     0.25f + 0.125f * TanDeg(18)},
    {"radial360 0.5", {FillMethod::Radial360, 1, 0.5f, true}, 0.5f},
    {"radial360 1", {FillMethod::Radial360, 3, 1.0f, true}, 1},
    {"radial360 over 1 clamps", {FillMethod::Radial360, 0, 1.5f, true}, 1},
    {"radial180 0", {FillMethod::Radial180, 0, 0.0f, true}, 0},
    {"radial180 0.3", {FillMethod::Radial180, 0, 0.3f, true}, 0.125f * TanDeg(54)},
    {"radial180 0.5 left", {FillMethod::Radial180, 1, 0.5f, false}, 0.5f},
    {"radial180 1", {FillMethod::Radial180, 2, 1.0f, true}, 1},
    {"radial90 0", {FillMethod::Radial90, 0, 0.0f, true}, 0},
    {"radial90 0.3", {FillMethod::Radial90, 0, 0.3f, true}, 0.5f * TanDeg(27)},
    {"radial90 0.3 ccw top right", {FillMethod::Radial90, 2, 0.3f, false}, 0.5f * TanDeg(27)},
    {"radial90 0.5", {FillMethod::Radial90, 3, 0.5f, true}, 0.5f},
    {"radial90 1", {FillMethod::Radial90, 1, 1.0f, true}, 1},
};

TEST(FillGeometry, AreaOfEachMethodAndAmount) {
    const UiRect rect{{-100, -50},
                      {100, 50}};  // not square: angles are taken in the stretched square
    for (const FillCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<UiVertex> tris;
        AppendFill(rect, c.fill, tris);
        EXPECT_EQ(tris.size() % 3, 0u);
        EXPECT_NEAR(TrianglesArea(tris) / (200 * 100), c.fraction, 1e-4);
        for (const UiVertex& v : tris) {
            // Inside the rectangle, and the texture follows the position (top left is uv 0,0).
            EXPECT_TRUE(rect.Contains(v.position)) << v.position.x << "," << v.position.y;
            // u runs from 0 at x = -100 to 1 at x = 100; v runs against y, so y = 50 gives 0.
            EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-5);
            EXPECT_NEAR(v.uv.y, 1 - (v.position.y + 50) / 100, 1e-5);
        }
    }
}

// Compares by distance, since cut points are computed in floats and need not equal p exactly.
bool HasVertex(const std::vector<UiVertex>& tris, Vec2 p) {
    for (const UiVertex& v : tris)
        if ((v.position - p).Length() < 1e-3f) return true;
    return false;
}

TEST(FillGeometry, OriginAndDirectionDecideWhichPartShows) {
    const UiRect rect{{0, 0}, {10, 10}};
    std::vector<UiVertex> t;
    AppendFill(rect, {FillMethod::Horizontal, 1, 0.3f, true}, t);  // grows from the right
    // 0.3 of 10 units grown leftward from x = 10 puts the cut at 7.
    EXPECT_TRUE(HasVertex(t, {7, 0}));
    EXPECT_TRUE(HasVertex(t, {10, 10}));
    t.clear();
    AppendFill(rect, {FillMethod::Vertical, 0, 0.3f, true}, t);
    EXPECT_TRUE(HasVertex(t, {0, 3}));
    t.clear();
    // From the bottom, clockwise on screen: the sweep passes the bottom left corner first.
    AppendFill(rect, {FillMethod::Radial360, 0, 0.2f, true}, t);
    // 0.2 of a turn is 72 degrees from straight down; the first corner lies at 45 and the next at
    // 135, so just one is passed.
    EXPECT_TRUE(HasVertex(t, {0, 0}));
    EXPECT_FALSE(HasVertex(t, {10, 0}));
    t.clear();
    AppendFill(rect, {FillMethod::Radial360, 0, 0.2f, false}, t);
    EXPECT_TRUE(HasVertex(t, {10, 0}));
    EXPECT_FALSE(HasVertex(t, {0, 0}));
    t.clear();
    // A quarter pie around the bottom left corner, clockwise: starts along the left edge.
    AppendFill(rect, {FillMethod::Radial90, 0, 0.3f, true}, t);
    // 27 degrees from the left edge cuts the top edge near x = 5.1, so the top left corner is in,
    // while the bottom right would need the full 90.
    EXPECT_TRUE(HasVertex(t, {0, 10}));
    EXPECT_FALSE(HasVertex(t, {10, 0}));
}

TEST(Image, RectCornersGeometryAndNativeSize) {
    test::TestWorld w(
        R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "position": [100, 50], "size": [200, 40], "pivot": [0, 0.5],
         "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.25}]},
        {"name": "Apple", "components": [{"type": "Image", "sprite": "Apple", "preserveAspect": true}]}]}]})");
    Image& bar = *w.Obj("Canvas/Bar").GetComponent<Image>();
    EXPECT_EQ(bar.imageType, ImageType::Filled);
    EXPECT_FLOAT_EQ(w.Obj("Canvas").transform().localScale().x, 0.01f);

    UiRect r = bar.LocalRect();
    EXPECT_EQ(r.min, Vec2(0, -20));
    EXPECT_EQ(r.max, Vec2(200, 20));
    auto corners = bar.WorldCorners();  // bottom left, top left, top right, bottom right
    // World = (position + local) * 0.01: (100 + 0) gives 1 and (50 - 20) gives 0.3; the opposite
    // corner is (100 + 200) and (50 + 20).
    EXPECT_NEAR(corners[0].x, 1.0f, 1e-5);
    EXPECT_NEAR(corners[0].y, 0.3f, 1e-5);
    EXPECT_NEAR(corners[2].x, 3.0f, 1e-5);
    EXPECT_NEAR(corners[2].y, 0.7f, 1e-5);
    EXPECT_TRUE(bar.ContainsWorldPoint({2.9f, 0.5f}));
    EXPECT_FALSE(bar.ContainsWorldPoint({0.9f, 0.5f}));

    std::vector<UiVertex> tris;
    bar.BuildGeometry(tris);
    EXPECT_NEAR(TrianglesArea(tris), 0.25f * 200 * 40, 1e-2);
    bar.imageType = ImageType::Simple;
    bar.BuildGeometry(tris);
    // tris still held the filled shape, so exactly two triangles also shows that BuildGeometry
    // replaces its output instead of adding to it.
    EXPECT_EQ(tris.size(), 6u);
    EXPECT_NEAR(TrianglesArea(tris), 200 * 40, 1e-2);

    Image& apple = *w.Obj("Canvas/Apple").GetComponent<Image>();
    auto native = w->assets().SpriteSize("Apple");
    // Must stop the test here, because the lines below dereference native.
    ASSERT_TRUE(native);
    apple.transform().SetSizeDelta({native->x * 3, native->y});  // too wide: narrowed to the aspect
    UiRect drawn = apple.DrawRect();
    EXPECT_NEAR(drawn.size().x / drawn.size().y, native->x / native->y, 1e-3);
    EXPECT_NEAR(drawn.min.x + drawn.max.x, 0, 1e-3);  // centred on the middle pivot
    apple.SetNativeSize();
    EXPECT_EQ(apple.transform().sizeDelta(), *native);
}

}  // namespace
}  // namespace clover
