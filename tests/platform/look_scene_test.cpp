// The scene the picture is checked by eye with: real art, turned, scaled, mirrored, filled, text
// and particles. The test draws it without errors and writes the picture to CLOVER_LOOK_PNG (or the
// test temp folder) for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestWorld.h"
#include "engine/core/JsonFile.h"
#include "engine/ui/Image.h"
#include "platform/render/OffscreenTarget.h"

namespace clover {
namespace {

TEST(LookScene, DrawsWithoutErrorsAndWritesThePicture) {
    test::TestWorld w;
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
    w.Frames(90);
    OffscreenTarget target(w.world(), 1920, 1080);
    ASSERT_TRUE(target.ok()) << target.error();
    target.Draw();
    const char* env = std::getenv("CLOVER_LOOK_PNG");
    std::string path = env ? env : ::testing::TempDir() + "clover_look.png";
    ASSERT_TRUE(target.SavePng(path, error)) << error;
    EXPECT_EQ(w.Errors(), 0);
    EXPECT_GE(target.drawer().stats().images, 15);
    EXPECT_EQ(target.drawer().stats().texts, 2);
    EXPECT_GT(target.drawer().stats().particles, 40);
}

}  // namespace
}  // namespace clover
