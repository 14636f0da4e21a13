// A window without a GPU draws only the boxes that changed and keeps the rest of the last picture.
// On every scene of the build list, under a finger that taps, slides and drags items about, that
// kept picture must stay the same, pixel for pixel, as one drawn whole in every frame. (Steady
// pictures are off here: when one begins to be copied depends on which frames were drawn, and
// the look scene's test covers that hand-over.)

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "BuildList.h"
#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawWatch.h"
#include "items/GroundDetect.h"
#include "platform/render/OffscreenTarget.h"
#include "shell/LoadScene.h"

using namespace clover;
using namespace clover::test;

namespace {

constexpr int kFrames = kSanitized ? 240 : 900;
constexpr int kW = 480, kH = 270;

// The first row where two pictures differ, or -1.
int FirstDifferentRow(const OffscreenTarget& a, const OffscreenTarget& b) {
    const SDL_Surface* sa = a.surface();
    const SDL_Surface* sb = b.surface();
    for (int y = 0; y < kH; ++y)
        if (std::memcmp(static_cast<const char*>(sa->pixels) + y * sa->pitch,
                        static_cast<const char*>(sb->pixels) + y * sb->pitch, kW * 4) != 0)
            return y;
    return -1;
}

class PartialDrawing : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(PartialDrawing, KeptPictureMatchesAWholeOneUnderAChildsFinger) {
    const std::string& scene = GetParam();
    ASSERT_TRUE(
        std::filesystem::exists(std::string(CLOVER_ASSETS_DIR) + "/scenes/" + scene + ".json"))
        << "the places table names " << scene << ", which has no scene file";
    TestWorld w;
    w->log().SetTraceOn(false);
    ASSERT_TRUE(w->LoadSceneNow(scene).ok);
    auto& pointer = w->GetService<Input>()->UseSource<ScriptedPointer>();
    for (LoadScene* travel : w->FindObjectsOfType<LoadScene>())
        travel->gameObject().SetActive(false);
    OffscreenTarget kept(w.world(), kW, kH), whole(w.world(), kW, kH);
    ASSERT_TRUE(kept.ok() && whole.ok());
    kept.drawer().options.steadyPictures = false;
    whole.drawer().options.steadyPictures = false;

    std::mt19937 rng(7);
    auto uniform = [&](float a, float b) {
        return std::uniform_real_distribution<float>(a, b)(rng);
    };
    auto anywhere = [&] {
        const Camera* cam = Camera::Main(w.world());
        const Vec2 c = cam ? cam->transform().position().xy() : Vec2{};
        const float h = cam ? cam->orthographicSize : 5.4f;
        return c + Vec2{uniform(-h * 16 / 9, h * 16 / 9), uniform(-h, h)};
    };
    auto someItem = [&] {
        auto items = w->FindObjectsOfType<GroundDetect>();
        if (items.empty()) return anywhere();
        return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(rng)]
            ->transform()
            .position()
            .xy();
    };

    DrawWatch watch;
    int parts = 0;
    Vec2 from{}, to{};
    int stroke = 0, strokeLength = 0;
    for (int frame = 0; frame < kFrames && w->sceneName() == scene; ++frame) {
        // A stroke every so often: a drag from an item or a slide or tap anywhere, then a rest.
        if (stroke == 0 && frame % 40 == 0) {
            from = frame % 80 == 0 ? someItem() : anywhere();
            to = anywhere();
            strokeLength = 1 + static_cast<int>(uniform(0, 24));
            pointer.Press(from);
            stroke = 1;
        } else if (stroke > 0) {
            const float k = static_cast<float>(stroke) / strokeLength;
            if (stroke >= strokeLength) {
                pointer.Release(to);
                stroke = 0;
            } else {
                pointer.Move(Lerp(from, to, k));
                ++stroke;
            }
        }
        w.Frames(1);
        const DrawWatch::Damage d = watch.Look(w.world(), kW, kH);
        if (d.whole) {
            kept.Draw();
        } else if (d.any) {
            kept.drawer().Draw(kW, kH, {}, &d.boxes);
            ++parts;
        }
        whole.Draw();
        const int row = FirstDifferentRow(kept, whole);
        ASSERT_EQ(row, -1) << scene << ": frame " << frame << " differs from row " << row;
    }
    EXPECT_GT(parts, 0) << scene << ": some frames were drawn in part";
}

INSTANTIATE_TEST_SUITE_P(BuildList, PartialDrawing, testing::ValuesIn(BuildList()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });
