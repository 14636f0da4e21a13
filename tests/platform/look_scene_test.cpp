// The scene the picture is checked by eye with: real art, turned, scaled, mirrored, filled, text
// and particles. The test draws it without errors and writes the picture to CLOVER_LOOK_PNG (or the
// test temp folder) for a person to look at; and a picture kept up to date by drawing only what
// changed stays the same, pixel for pixel, as one drawn whole every frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <SDL.h>

#include "TestWorld.h"
#include "engine/core/JsonFile.h"
#include "engine/render/DrawWatch.h"
#include "engine/ui/Image.h"
#include "platform/render/OffscreenTarget.h"

namespace clover {
namespace {

void LoadLookScene(test::TestWorld& w) {
    Json data;
    std::string error;
    ASSERT_TRUE(ReadJsonFile(std::string(CLOVER_TEST_DIR) + "/data/render/look.json",
                             JsonFileKind::Scene, data, error))
        << error;
    LoadResult r = w->InstantiateJson(data, "look.json");
    ASSERT_TRUE(r.ok) << r.error;
    // "type" in component data names the component, so the filled pictures are set here.
    for (const char* filled : {"Canvas/Clock Fill", "Canvas/Bar", "Canvas/Big Fill"})
        w.Obj(filled).GetComponent<Image>()->imageType = ImageType::Filled;
}

TEST(LookScene, DrawsWithoutErrorsAndWritesThePicture) {
    test::TestWorld w;
    ASSERT_NO_FATAL_FAILURE(LoadLookScene(w));
    w.Frames(90);
    OffscreenTarget target(w.world(), 1920, 1080);
    ASSERT_TRUE(target.ok()) << target.error();
    target.Draw();
    const char* env = std::getenv("CLOVER_LOOK_PNG");
    std::string path = env ? env : ::testing::TempDir() + "clover_look.png";
    std::string error;
    ASSERT_TRUE(target.SavePng(path, error)) << error;
    EXPECT_EQ(w.Errors(), 0);
    EXPECT_GE(target.drawer().stats().images, 15);
    EXPECT_EQ(target.drawer().stats().texts, 2);
    EXPECT_GT(target.drawer().stats().particles, 40);
}

TEST(LookScene, DrawingOnlyWhatChangedKeepsThePictureExact) {
    test::TestWorld w;
    ASSERT_NO_FATAL_FAILURE(LoadLookScene(w));
    OffscreenTarget kept(w.world(), 640, 360), whole(w.world(), 640, 360);
    ASSERT_TRUE(kept.ok() && whole.ok());
    DrawWatch watch;
    int partial = 0;
    for (int frame = 0; frame < 60; ++frame) {
        w.Frames(1);
        // Something small moves and turns every few frames, over and under other pictures.
        if (frame % 3 == 0) {
            Transform& t = w.Obj("Canvas/Bar").transform();
            t.SetLocalPosition(t.localPosition() + Vec3{7, 3, 0});
            t.SetLocalRotationZ(static_cast<float>(frame * 4));
        }
        const DrawWatch::Damage d = watch.Look(w.world(), 640, 360);
        if (d.whole) {
            kept.Draw();
        } else if (d.any) {
            kept.drawer().Draw(640, 360, {}, &d.boxes);
            ++partial;
        }
        whole.Draw();
        SDL_Surface* a = kept.surface();
        SDL_Surface* b = whole.surface();
        for (int y = 0; y < 360; ++y)
            ASSERT_EQ(std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                                  static_cast<const char*>(b->pixels) + y * b->pitch, 640 * 4),
                      0)
                << "frame " << frame << ", row " << y;
    }
    EXPECT_GT(partial, 10) << "most frames drew only a part";
}

}  // namespace
}  // namespace clover
