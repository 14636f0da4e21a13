// Easing curves: each named curve at a few points, the ends, and the names scene data uses.

#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

using namespace clover;

namespace {

// One row of the table: a curve and its expected values. The outer samples are 0.2 and 0.7 rather
// than a mirrored pair, so an "in" curve and its "out" partner are tested at unrelated points.
// OutQuad at 0.2, for example, is 1 - 0.8² = 0.36.
struct CurveCase {
    Ease ease;
    std::array<float, 3> at;  // the curve at t = 0.2, 0.5 and 0.7
};

// Worked out independently from the textbook formulas (back overshoot 1.70158, in-out back
// 1.70158 × 1.525, elastic periods 1/3 and 4.5/20, bounce in four parabolas of 7.5625).
const CurveCase kCurves[] = {
    {Ease::InQuad, {0.04f, 0.25f, 0.49f}},
    {Ease::OutQuad, {0.36f, 0.75f, 0.91f}},
    {Ease::InOutQuad, {0.08f, 0.5f, 0.82f}},
    {Ease::InCubic, {0.008f, 0.125f, 0.343f}},
    {Ease::OutCubic, {0.488f, 0.875f, 0.973f}},
    {Ease::InOutCubic, {0.032f, 0.5f, 0.892f}},
    {Ease::InQuart, {0.0016f, 0.0625f, 0.2401f}},
    {Ease::OutQuart, {0.5904f, 0.9375f, 0.9919f}},
    {Ease::InOutQuart, {0.0128f, 0.5f, 0.9352f}},
    {Ease::InQuint, {0.00032f, 0.03125f, 0.16807f}},
    {Ease::OutQuint, {0.67232f, 0.96875f, 0.99757f}},
    {Ease::InOutQuint, {0.00512f, 0.5f, 0.96112f}},
    {Ease::InSine, {0.04894348f, 0.2928932f, 0.5460095f}},
    {Ease::OutSine, {0.309017f, 0.7071068f, 0.8910065f}},
    {Ease::InOutSine, {0.0954915f, 0.5f, 0.7938926f}},
    {Ease::InExpo, {0.00390625f, 0.03125f, 0.125f}},
    {Ease::OutExpo, {0.75f, 0.96875f, 0.9921875f}},
    {Ease::InOutExpo, {0.0078125f, 0.5f, 0.96875f}},
    {Ease::InCirc, {0.0202041f, 0.1339746f, 0.2858572f}},
    {Ease::OutCirc, {0.6f, 0.8660254f, 0.9539392f}},
    {Ease::InOutCirc, {0.04174243f, 0.5f, 0.9f}},
    {Ease::Linear, {0.2f, 0.5f, 0.7f}},
    {Ease::Spring, {0.5572999f, 1.051016f, 1.02208f}},
    {Ease::InBounce, {0.06f, 0.234375f, 0.319375f}},
    {Ease::OutBounce, {0.3025f, 0.765625f, 0.930625f}},
    {Ease::InOutBounce, {0.11375f, 0.5f, 0.955f}},
    {Ease::InBack, {-0.04645056f, -0.0876975f, 0.09286774f}},
    {Ease::OutBack, {0.7058022f, 1.087697f, 1.0802f}},
    {Ease::InOutBack, {-0.09255566f, 0.5f, 1.078833f}},
    {Ease::InElastic, {-0.001953125f, -0.015625f, 0.125f}},
    {Ease::OutElastic, {1.125f, 1.015625f, 1.003906f}},
    {Ease::InOutElastic, {-0.00390625f, 0.5f, 0.9760611f}},
    {Ease::Punch, {0.3761826f, 0.0f, 0.05290067f}},
};

}  // namespace

TEST(Ease, EveryCurveFollowsItsFormula) {
    // A curve added to the enum needs a row here too. This count and the one in the next test have
    // to be raised together.
    static_assert(std::size(kCurves) == 33);
    const float ts[] = {0.2f, 0.5f, 0.7f};
    for (const CurveCase& c : kCurves) {
        // The enum value serves as index into the names, which works because the values run from 0
        // without gaps; the next test holds them to that.
        SCOPED_TRACE(EnumTraits<Ease>::members[static_cast<int>(c.ease)].name);
        // The tolerance suits floats rounded to about seven digits and is still far below the
        // smallest expected value, 0.00032 for InQuint at 0.2.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(ApplyEase(c.ease, ts[i]), c.at[i], 2e-5f) << "t=" << ts[i];
        // The ends are compared exactly and times outside 0 to 1 are clamped. The plain formula
        // does not always give this: InExpo as 2^(10(t - 1)) would start at about 0.001, so a
        // tween would begin with a small jump.
        EXPECT_EQ(ApplyEase(c.ease, 0), 0.0f);
        EXPECT_EQ(ApplyEase(c.ease, -1), 0.0f);
        // Every curve lands exactly on the end value, except the punch, which wobbles back home.
        EXPECT_EQ(ApplyEase(c.ease, 1), c.ease == Ease::Punch ? 0.0f : 1.0f);
        EXPECT_EQ(ApplyEase(c.ease, 2), ApplyEase(c.ease, 1));
    }
}

TEST(Ease, SceneDataNamesTheCurvesByTheirNumbers) {
    const auto& m = EnumTraits<Ease>::members;
    ASSERT_EQ(std::size(m), 33u);
    // Scene data may give a curve as a number, so inserting or reordering enumerators would
    // silently change the curves of existing scenes.
    for (int i = 0; i < 33; ++i) EXPECT_EQ(m[i].value, i);
    // The names in scene data differ from the enumerators: most carry the prefix "ease", while
    // linear, spring and punch have none.
    EXPECT_STREQ(m[static_cast<int>(Ease::InQuad)].name, "easeInQuad");
    EXPECT_STREQ(m[static_cast<int>(Ease::Linear)].name, "linear");
    EXPECT_STREQ(m[static_cast<int>(Ease::Spring)].name, "spring");
    EXPECT_STREQ(m[static_cast<int>(Ease::InOutBack)].name, "easeInOutBack");
    EXPECT_STREQ(m[static_cast<int>(Ease::Punch)].name, "punch");
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
