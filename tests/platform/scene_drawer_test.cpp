// Offscreen pictures of tiny scenes: draw order, what does not draw, blending, fills, text, and the
// sprite cache. Pixel positions come from canvas units: the canvas is 1080 units high.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/JsonFile.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "platform/render/OffscreenTarget.h"

namespace clover {
namespace {

constexpr int kW = 384, kH = 216;

// A world whose assets are tests/data/render (sprites Quadrants and Disc), a white camera and a
// canvas holding `canvasChildren`.
class DrawFixture : public ::testing::Test {
  protected:
    void Build(const std::string& canvasChildren) {
        world_ = std::make_unique<World>(Project(),
                                         Assets(std::string(CLOVER_TEST_DIR) + "/data/render"));
        RegisterEngineTypes(world_->types());
        InstallEngineServices(*world_);
        world_->log().SetCapture(true);
        std::string scene = R"({"objects": [
            {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#ffffff"}]},
            {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": [)" +
                            canvasChildren + "]}]}";
        Json data;
        std::string error;
        ASSERT_TRUE(ParseJsonText(scene, "test.json", data, error)) << error;
        LoadResult r = world_->InstantiateJson(data, "test.json");
        ASSERT_TRUE(r.ok) << r.error;
        world_->Frame(1.0f / 60);
        target_ = std::make_unique<OffscreenTarget>(*world_, kW, kH);
        ASSERT_TRUE(target_->ok()) << target_->error();
    }
    void Draw() { target_->Draw(); }
    // The pixel at a canvas point (origin in the middle, y up), as 0xRRGGBB.
    uint32_t At(float x, float y) const {
        float s = kH / 1080.0f;
        return target_->Pixel(static_cast<int>(kW / 2 + x * s), static_cast<int>(kH / 2 - y * s)) &
               0xffffff;
    }
    GameObject& Obj(const char* path) { return *world_->Find(path); }

    std::unique_ptr<World> world_;
    std::unique_ptr<OffscreenTarget> target_;
};

constexpr uint32_t kWhite = 0xffffff, kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff,
                   kYellow = 0xffff00;

TEST_F(DrawFixture, LaterSiblingCoversEarlierOneAndItsChildren) {
    Build(R"(
        {"name": "A", "size": [400, 400], "components": [{"type": "Image", "color": "#ff0000"}],
         "children": [{"name": "Child", "size": [200, 200], "components": [{"type": "Image", "color": "#00ff00"}]}]},
        {"name": "B", "position": [100, 0], "size": [400, 400], "components": [{"type": "Image", "color": "#0000ff"}]})");
    Draw();
    EXPECT_EQ(At(0, 0), kBlue);    // B over A's child
    EXPECT_EQ(At(-150, 0), kRed);  // A where B does not reach
    EXPECT_EQ(At(-400, 0), kWhite);

    Obj("Canvas/B").transform().SetAsFirstSibling();
    Draw();
    EXPECT_EQ(At(0, 0), kGreen);  // the child draws over its parent, and A's tree over B now
    EXPECT_EQ(At(250, 0), kBlue);
}

TEST_F(DrawFixture, InactiveObjectsAndDisabledImagesDoNotDraw) {
    Build(R"(
        {"name": "Off", "active": false, "size": [200, 200], "components": [{"type": "Image", "color": "#ff0000"}]},
        {"name": "Hidden", "position": [300, 0], "size": [200, 200],
         "components": [{"type": "Image", "color": "#ff0000", "enabled": false}],
         "children": [{"name": "Shown", "size": [100, 100], "components": [{"type": "Image", "color": "#0000ff"}]}]},
        {"name": "Parent", "position": [-300, 0], "active": false,
         "children": [{"name": "Kid", "size": [100, 100], "components": [{"type": "Image", "color": "#0000ff"}]}]})");
    Draw();
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(370, 0), kWhite);  // the disabled image; its child still draws
    EXPECT_EQ(At(300, 0), kBlue);
    EXPECT_EQ(At(-300, 0), kWhite);  // the child of an inactive parent

    Obj("Canvas/Off").SetActive(true);
    Draw();
    EXPECT_EQ(At(0, 0), kRed);
}

TEST_F(DrawFixture, AlphaAndTintBlendOverWhatIsBelow) {
    Build(R"(
        {"name": "Half", "size": [200, 200], "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
        {"name": "Tinted", "position": [400, 0], "size": [200, 200],
         "components": [{"type": "Image", "sprite": "Quadrants", "color": [1, 1, 1, 0.5]}]})");
    Draw();
    uint32_t half = At(0, 0);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((half >> shift) & 0xff), 128, 3);
    // The red quarter of the sprite at half alpha over white: pink.
    uint32_t pink = At(350, 50);
    EXPECT_EQ(pink >> 16, 0xffu);
    EXPECT_NEAR(static_cast<int>((pink >> 8) & 0xff), 128, 3);
}

// Where each coloured quarter of the Quadrants sprite lands: catches turns and mirrors drawn the
// wrong way round.
TEST_F(DrawFixture, RotationScaleAndMirroring) {
    struct Case {
        const char* transform;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {R"("rotation": [0, 0, 0])", kRed, kGreen, kBlue, kYellow},
        {R"("scale": [-1, 1, 1])", kGreen, kRed, kYellow, kBlue},
        {R"("scale": [1, -1, 1])", kBlue, kYellow, kRed, kGreen},
        {R"("rotation": [0, 0, 90])", kGreen, kYellow, kRed,
         kBlue},  // a quarter turn anticlockwise
        {R"("rotation": [0, 0, 90], "scale": [-1, 1, 1])", kRed, kBlue, kGreen, kYellow},
        {R"("rotation": [0, 0, 30], "scale": [2, 2, 1])", kRed, kGreen, kBlue, kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        Build(std::string(R"({"name": "Q", "size": [400, 400], )") + c.transform +
              R"(, "components": [{"type": "Image", "sprite": "Quadrants"}]})");
        // The first picture samples the sprite; later ones copy the steady pose drawn once.
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            Draw();
            // Sample inside each quarter near the centre, where a 30° turn keeps it in place.
            EXPECT_EQ(At(-60, 60), c.topLeft);
            EXPECT_EQ(At(60, 60), c.topRight);
            EXPECT_EQ(At(-60, -60), c.bottomLeft);
            EXPECT_EQ(At(60, -60), c.bottomRight);
        }
        // Every case but the upright one went through a prerendered picture on the last pass.
        EXPECT_EQ(target_->drawer().prerendered().builds(), &c == &cases[0] ? 0 : 1);
    }
}

TEST_F(DrawFixture, RadialFillCoversItsShareOfTheRectangle) {
    Build(R"({"name": "Pie", "size": [800, 800],
              "components": [{"type": "Image", "color": "#0000ff", "fillMethod": "Radial360", "fillAmount": 0.3}]})");
    // Set here: "type" in component data names the component type.
    Obj("Canvas/Pie").GetComponent<Image>()->imageType = ImageType::Filled;
    Draw();
    int blue = 0, total = 0;
    for (int y = -390; y <= 390; y += 10)
        for (int x = -390; x <= 390; x += 10, ++total)
            blue += At(static_cast<float>(x), static_cast<float>(y)) == kBlue;
    EXPECT_NEAR(static_cast<double>(blue) / total, 0.3, 0.03);
}

TEST_F(DrawFixture, TextDrawsInItsColour) {
    Build(R"({"name": "Label", "size": [800, 200],
              "components": [{"type": "Text", "text": "Clover 123", "fontSize": 120, "color": "#0000ff"}]})");
    Draw();
    int inked = 0;
    for (int y = -100; y <= 100; y += 5)
        for (int x = -400; x <= 400; x += 5) {
            uint32_t p = At(static_cast<float>(x), static_cast<float>(y));
            inked += p != kWhite;
            EXPECT_GE(p & 0xff, (p >> 16) & 0xff)
                << "text tinted by something other than its colour";
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(world_->log().ErrorCount(), 0);
}

// The ink's bounding box in canvas units.
struct Ink {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

TEST_F(DrawFixture, TextWrapsBetweenWordsOnly) {
    struct Case {
        const char* text;
        bool oneLine;
    };
    for (Case c : {Case{"Wonderful", true}, Case{"ab cd ef gh", false}}) {
        SCOPED_TRACE(c.text);
        Build(std::string(R"({"name": "Label", "size": [150, 400],
              "components": [{"type": "Text", "fontSize": 60, "color": "#000000", "text": ")") +
              c.text + R"("}]})");
        Draw();
        Ink ink;
        for (int y = -300; y <= 300; y += 5)
            for (int x = -600; x <= 600; x += 5)
                if (At(static_cast<float>(x), static_cast<float>(y)) != kWhite)
                    ink = {std::min(ink.x0, float(x)), std::min(ink.y0, float(y)),
                           std::max(ink.x1, float(x)), std::max(ink.y1, float(y))};
        if (c.oneLine) {
            EXPECT_GT(ink.x1 - ink.x0, 200);  // wider than its rectangle, not cut into letters
            EXPECT_LT(ink.y1 - ink.y0, 90);
        } else {
            EXPECT_LT(ink.x1 - ink.x0, 160);
            EXPECT_GT(ink.y1 - ink.y0, 150);
        }
    }
}

TEST_F(DrawFixture, SpritesAreRasterisedOncePerScale) {
    Build(R"(
        {"name": "A", "size": [100, 100], "components": [{"type": "Image", "sprite": "Disc"}]},
        {"name": "B", "position": [300, 0], "size": [100, 100], "components": [{"type": "Image", "sprite": "Disc"}]})");
    SpriteCache& cache = target_->drawer().sprites();
    Draw();
    Draw();
    EXPECT_EQ(cache.rasterCount(), 1);
    Obj("Canvas/B").transform().SetLocalScale({2, 2, 1});
    Draw();
    EXPECT_EQ(cache.rasterCount(), 2);
    Obj("Canvas/B").transform().SetLocalScale({2.05f, 2.05f, 1});  // the same bucket
    Obj("Canvas/A").transform().SetLocalScale({-1, 1, 1});         // mirrored: the same size
    Draw();
    Draw();
    EXPECT_EQ(cache.rasterCount(), 2);
}

// Rasterised sprites kept on disk are read back by the next run at that scale, drawing the same
// picture; a damaged or foreign file is rasterised again.
TEST_F(DrawFixture, KeptSpritesAreReadInsteadOfRasterisedAgain) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "clover-kept-sprites";
    std::filesystem::remove_all(folder);
    const char* scene =
        R"({"name": "A", "size": [400, 400], "components": [{"type": "Image", "sprite": "Quadrants"}]})";
    auto run = [&](int& rasterised, int& read) {
        Build(scene);
        target_->drawer().sprites().SetDiskFolder(folder);
        Draw();
        rasterised = target_->drawer().sprites().rasterCount();
        read = target_->drawer().sprites().diskReads();
        return std::vector<uint32_t>{At(-50, 50), At(50, 50), At(-50, -50), At(50, -50)};
    };
    int rasterised = 0, read = 0;
    const std::vector<uint32_t> first = run(rasterised, read);
    EXPECT_EQ(rasterised, 1);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(run(rasterised, read), first);
    EXPECT_EQ(rasterised, 0);
    EXPECT_EQ(read, 1);

    // Cut short: not a picture any more.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::resize_file(entry.path(), 20);
    EXPECT_EQ(run(rasterised, read), first);
    EXPECT_EQ(rasterised, 1);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(world_->log().ErrorCount(), 0);
    std::filesystem::remove_all(folder);
}

TEST_F(DrawFixture, WiderOutputsExtendTheViewOrLetterboxIt) {
    Build(
        R"({"name": "Wide", "size": [2400, 200], "components": [{"type": "Image", "color": "#0000ff"}]})");
    // Twice as wide as high: the reference 1920 x 1080 fills the middle 384 pixels of 432.
    OffscreenTarget wide(*world_, 432, 216);
    wide.Draw();
    EXPECT_EQ(wide.Pixel(2, 108) & 0xffffff, kBlue);  // the scene goes on beyond the reference
    EXPECT_EQ(wide.Pixel(216, 108) & 0xffffff, kBlue);
    wide.drawer().options.letterbox = true;
    wide.Draw();
    EXPECT_EQ(wide.Pixel(2, 108) & 0xffffff, 0u);
    EXPECT_EQ(wide.Pixel(429, 108) & 0xffffff, 0u);
    EXPECT_EQ(wide.Pixel(30, 108) & 0xffffff, kBlue);
}

TEST_F(DrawFixture, MissingSpriteIsOneErrorLineAndNothingDrawn) {
    Build(
        R"({"name": "A", "size": [100, 100], "components": [{"type": "Image", "sprite": "Disc"}]})");
    Obj("Canvas/A").GetComponent<Image>()->sprite = SpriteRef("NoSuchSprite");
    Draw();
    Draw();
    EXPECT_EQ(world_->log().ErrorCount(), 1);
    EXPECT_EQ(At(0, 0), kWhite);
}

}  // namespace
}  // namespace clover
