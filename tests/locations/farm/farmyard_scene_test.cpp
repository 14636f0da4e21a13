// The real farm yard: where its pieces stand and what they do there, with the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/Image.h"
#include "items/DragAndDropBrimlo.h"
#include "locations/farm/FarmingView.h"
#include "locations/farm/PlantManager.h"
#include "locations/town/MoveLeftRight.h"
#include "widgets/MyButton.h"

using namespace clover;
using namespace clover::test;

namespace {
const std::string kYard = "Canvas/Scroll View/Content/";

struct Yard {
    Yard() {
        w->log().SetTraceOn(false);
        EXPECT_TRUE(w->LoadSceneNow("farmyard").ok);
        pointer = &w->GetService<Input>()->UseSource<ScriptedPointer>();
        w.Frames(2);
    }
    TestWorld w;
    ScriptedPointer* pointer = nullptr;

    GameObject& Obj(const std::string& path) { return w.Obj(kYard + path); }
    Vec2 WorldOf(const std::string& path) { return Obj(path).transform().position().xy(); }
    FarmingView& farm() { return *w->FindObjectOfType<FarmingView>(); }
    DragAndDropBrimlo& drag() { return *w->FindObjectOfType<DragAndDropBrimlo>(); }
    int Index(const std::string& path) { return Obj(path).transform().GetSiblingIndex(); }
    // Press on the object, glide to `to` (world units) and let go.
    void Drag(const std::string& path, Vec2 to) {
        w.Glide(*pointer, WorldOf(path), to);
        pointer->Release(to);
        w.Frames(1);
    }
    // What a press at `at` picks up (it is let go again where it is).
    std::string PickedAt(Vec2 at) {
        pointer->Press(at);
        w.Frames(2);
        const GameObject* picked = drag().draggedObject.Get();
        const std::string name = picked ? picked->name() : "nothing";
        pointer->Release(at);
        w.Frames(1);
        return name;
    }
    // The picture's box in world units.
    std::pair<Vec2, Vec2> Box(const std::string& path) {
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Vec2 c : Obj(path).GetComponent<Image>()->WorldCorners()) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return {lo, hi};
    }
};
}  // namespace

TEST(FarmyardScene, TheTapsWaterFallsAllTheWayToTheStone) {
    Yard y;
    y.farm().TapClicked();
    const ParticleSystem& water = *y.Obj("TapWater").GetComponent<ParticleSystem>();
    const auto [stoneLow, stoneHigh] = y.Box("StoneSlab");
    float lowest = 1e9f;
    for (int frame = 0; frame < 120; ++frame) {
        y.w.Frames(1);
        const Affine2 m = water.ParticleToWorld();
        for (const Particle& p : water.Particles())
            lowest = std::min(lowest, m.Apply(p.position).y);
    }
    EXPECT_LT(lowest, stoneHigh.y) << "the drops reach the stone, not vanish above it";
    EXPECT_GT(lowest, stoneLow.y) << "and end behind it, not below it";
}

// A bed being sown draws above the other beds, never above the free items in front of it: they
// stay in sight and in reach, and so does the bag once it has poured.
TEST(FarmyardScene, ABedBeingSownStaysBehindTheItemsInFrontOfIt) {
    Yard y;
    const Vec2 bed = y.WorldOf("PlantBed1");
    const float bandTop = y.WorldOf("UpperRight").y;
    y.Drag("Items/Basket", {bed.x - 0.5f, bandTop - 0.1f});  // resting just in front of the bed
    y.w.Seconds(1.0f);
    const Vec2 basketTop = {y.WorldOf("Items/Basket").x, bandTop + 0.35f};  // over the bed too
    ASSERT_EQ(y.PickedAt(basketTop), "Basket");
    y.w.Seconds(1.0f);

    y.Drag("Items/SeedBagTomato", bed + Vec2{0, 0.5f});
    y.w.Seconds(1.0f);
    ASSERT_NE(y.w->Find((kYard + "PlantBed1/SeedBagTomato").c_str()), nullptr) << "it pours";
    EXPECT_LT(y.Index("PlantBed1"), y.Index("Items")) << "drawn beneath the free items";
    for (const char* other : {"PlantBed2", "PlantBed3", "PlantBed4"})
        EXPECT_GT(y.Index("PlantBed1"), y.Index(other)) << "drawn above " << other;

    y.w.Seconds(3.6f);  // the pour is over: the bag hangs back over the bed for a moment
    ASSERT_NE(y.w->Find((kYard + "Items/SeedBagTomato").c_str()), nullptr);
    EXPECT_EQ(y.PickedAt(y.WorldOf("Items/SeedBagTomato")), "SeedBagTomato");
    y.w.Seconds(2.0f);
    EXPECT_EQ(y.PickedAt(basketTop), "Basket") << "the open bed does not take the touch";
}

// The crate's lower half lies on the grass band where let-go items come to rest at once: a crop
// let go there still goes into its own slot.
TEST(FarmyardScene, EveryCropLetGoOverTheCrateGoesIntoItsSlot) {
    struct Case {
        const char* crop;
        float dy;  // where it is let go, world units above the crate's centre
    } cases[] = {{"Crop0", 0.6f}, {"Crop1", -0.4f}, {"Crop2", 0.2f}, {"Crop3", -0.7f}};
    Yard y;
    const Vec2 crate = y.WorldOf("Crate");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crop);
        const std::string crop = c.crop;
        const Vec3 slot = y.Obj("Crate/" + crop).transform().localPosition();
        y.Drag("Crate/" + crop, crate + Vec2{7.3f, -0.8f});  // onto the grass
        y.w.Seconds(1.0f);
        y.Drag("Items/" + crop, crate + Vec2{slot.x / 100, c.dy});
        y.w.Seconds(1.0f);
        ASSERT_NE(y.w->Find((kYard + "Crate/" + crop).c_str()), nullptr) << "refused";
        const Vec3 at = y.Obj("Crate/" + crop).transform().localPosition();
        EXPECT_NEAR(at.x, slot.x, 0.5f);
        EXPECT_NEAR(at.y, slot.y, 0.5f);
    }
    EXPECT_EQ(y.w.Errors(), 0);
}

namespace {
struct Box {
    Vec2 lo, hi;
    bool Overlaps(const Box& o) const {
        constexpr float slack = 0.01f;
        return lo.x < o.hi.x - slack && o.lo.x < hi.x - slack && lo.y < o.hi.y - slack &&
               o.lo.y < hi.y - slack;
    }
};
struct Picture {
    std::string path;
    Box box;
};
Box BoxOf(const Image& image) {
    Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (Vec2 c : image.WorldCorners()) {
        b.lo = {std::min(b.lo.x, c.x), std::min(b.lo.y, c.y)};
        b.hi = {std::max(b.hi.x, c.x), std::max(b.hi.y, c.y)};
    }
    return b;
}
}  // namespace

// Parked, the tractor covers no bed and no control; stopped anywhere on its way (facing either
// way, with any of its parts fitted) it covers no other control, so a tap meant for the lamp's
// switch or the scarecrow never starts it, and nothing of it hides them.
TEST(FarmyardScene, TheTractorParksClearOfTheBedsAndStopsClearOfTheControls) {
    Yard y;
    GameObject& tractor = y.Obj("Tractor");
    const MoveLeftRight& drive = *tractor.GetComponent<MoveLeftRight>();
    std::vector<Picture> controls, beds;
    for (MyButton* b : y.w->FindObjectsOfType<MyButton>()) {
        const Image* image = b->GetComponent<Image>();
        if (image && !b->transform().IsChildOf(tractor.transform()))
            controls.push_back({y.w->PathOf(&b->gameObject()), BoxOf(*image)});
    }
    for (PlantManager* bed : y.w->FindObjectsOfType<PlantManager>())
        beds.push_back({y.w->PathOf(&bed->gameObject()), BoxOf(*bed->GetComponent<Image>())});
    ASSERT_GE(controls.size(), 6u);
    ASSERT_EQ(beds.size(), 4u);
    const char* parts[] = {"Plough", "Trailer", "Sprayer"};
    // What of the tractor shows with `part` fitted.
    auto pieces = [&](const char* part) {
        std::vector<Picture> out;
        for (std::string piece : {"Body", "Horn", part})
            out.push_back({piece, BoxOf(*y.Obj("Tractor/" + piece).GetComponent<Image>())});
        return out;
    };
    auto fit = [&](const char* part) {
        for (const char* p : parts) y.Obj(std::string("Tractor/") + p).SetActive(p == part);
    };

    for (const char* part : parts) {
        fit(part);
        for (const Picture& piece : pieces(part)) {
            for (const Picture& bed : beds)
                EXPECT_FALSE(piece.box.Overlaps(bed.box))
                    << "parked, " << piece.path << " covers " << bed.path;
            for (const Picture& c : controls)
                EXPECT_FALSE(piece.box.Overlaps(c.box))
                    << "parked, " << piece.path << " covers " << c.path;
        }
    }

    Transform& t = tractor.transform();
    const Vec3 scale = t.localScale();
    // A frame's travel past either bound before it turns.
    const float step = drive.MovingSpeed / 60;
    for (const char* part : parts) {
        fit(part);
        for (float facing : {1.0f, -1.0f})
            for (float x = drive.Left_X_Pos - step; x <= drive.Right_X_Pos + step; x += 10) {
                t.SetLocalPosition(Vec3{x, t.localPosition().y, t.localPosition().z});
                t.SetLocalScale(Vec3{facing * std::abs(scale.x), scale.y, scale.z});
                for (const Picture& piece : pieces(part))
                    for (const Picture& c : controls)
                        EXPECT_FALSE(piece.box.Overlaps(c.box))
                            << piece.path << " (" << part << ") covers " << c.path << " at x " << x
                            << (facing > 0 ? " facing left" : " facing right");
            }
    }
}
