// The house remembers: leaving and coming back, a damaged save, starting afresh, and saving
// no more than once a second while playing.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/save/MemorySaveStorage.h"
#include "engine/save/WorldSaver.h"
#include "game/PlaceKeeping.h"
#include "items/GroundDetect.h"

using namespace clover;
using namespace clover::test;

namespace {

const std::string kItems = "Canvas/Scroll View/Content/Items";
const std::string kShelf = "Canvas/Scroll View/Content/WallShelf/ShelfSpot1";

struct House {
    TestWorld w;
    MemorySaveStorage* storage = nullptr;
    explicit House(MemorySaveStorage*& shared,
                   WorldSaver::Writer writer = WorldSaver::Writer::Thread) {
        PlaceKeeping::Install(w.world(), writer);
        auto s = std::make_unique<MemorySaveStorage>();
        storage = s.get();
        w->GetService<WorldSaver>()->SetStorage(std::move(s));
        shared = storage;
    }
    WorldSaver& saver() { return *w->GetService<WorldSaver>(); }
    void Enter(const std::string& scene = "house") {
        LoadResult r = w->LoadSceneNow(scene);
        ASSERT_TRUE(r.ok) << r.error;
        w.Frames(2);
    }
};

// The ball put away on the wall shelf by hand, as the shelf does it.
void PutBallOnShelf(TestWorld& w) {
    GameObject& ball = w.Obj(kItems + "/Ball");
    ball.transform().SetParent(&w.Obj(kShelf).transform(), false);
    ball.transform().SetLocalPosition(Vec3(0, 0, 0));
}

}  // namespace

TEST(WorldSaver, AnItemPutAwayIsStillThereAfterLeavingAndComingBack) {
    MemorySaveStorage* storage = nullptr;
    House h(storage);
    h.Enter();
    PutBallOnShelf(h.w);
    h.Enter("busstop");  // leaving writes the house
    EXPECT_TRUE(h.saver().Flush());
    ASSERT_TRUE(storage->texts().count("house"));
    EXPECT_FALSE(storage->texts().count("busstop")) << "the bus stop holds nothing to keep";
    h.Enter();
    EXPECT_TRUE(h.w->Find(kShelf + "/Ball"));
    EXPECT_FALSE(h.w->Find(kItems + "/Ball"));
    EXPECT_EQ(h.w.Errors(), 0);
}

TEST(WorldSaver, WhilePlayingTheHouseIsWrittenAtMostOnceASecondAndOnlyWhenSomethingChanged) {
    MemorySaveStorage* storage = nullptr;
    House h(storage);
    h.Enter();
    h.w.Seconds(3.0f);
    EXPECT_TRUE(h.saver().Flush());
    int still = storage->saves();
    EXPECT_LE(still, 1) << "a place nobody touches is written once at most";
    PutBallOnShelf(h.w);
    h.w.Seconds(0.5f);
    h.w.Seconds(1.2f);
    EXPECT_TRUE(h.saver().Flush());
    EXPECT_EQ(storage->saves(), still + 1);
    EXPECT_NE(storage->texts()["house"].find(kShelf), std::string::npos);
}

TEST(WorldSaver, WithoutAWriterThreadEachSaveIsWrittenInTheFrameThatCollectsIt) {
    MemorySaveStorage* storage = nullptr;
    House h(storage, WorldSaver::Writer::Frame);
    h.Enter();
    PutBallOnShelf(h.w);
    h.w.Seconds(1.2f);
    ASSERT_TRUE(storage->texts().count("house")) << "written without waiting for anything";
    EXPECT_NE(storage->texts()["house"].find(kShelf), std::string::npos);
    h.Enter("busstop");
    h.Enter();
    EXPECT_TRUE(h.w->Find(kShelf + "/Ball"));
    EXPECT_EQ(h.w.Errors(), 0);
}

TEST(WorldSaver, ADamagedSaveIsSetAsideWithOneErrorLineAndThePlaceStartsFresh) {
    for (const char* damaged : {"{\"format\": 1, \"place\": \"house\", \"objects\"", "[1, 2]", "",
                                "{\"format\": 1, \"place\": \"house\", \"objects\": {\"x\": 3}}"}) {
        SCOPED_TRACE(damaged);
        MemorySaveStorage* storage = nullptr;
        House h(storage);
        storage->Put("house", damaged);
        h.Enter();
        EXPECT_EQ(h.w.Errors(), 1);
        EXPECT_EQ(storage->aside().at("house"), damaged);
        EXPECT_TRUE(h.w->Find(kItems + "/Ball"));
        // Playing on writes a good save again.
        PutBallOnShelf(h.w);
        EXPECT_TRUE(h.saver().Flush());
        EXPECT_NE(storage->texts()["house"].find(kShelf), std::string::npos);
    }
}

TEST(WorldSaver, StartingAfreshForgetsEveryPlace) {
    MemorySaveStorage* storage = nullptr;
    House h(storage);
    h.Enter();
    PutBallOnShelf(h.w);
    h.Enter("menu");
    EXPECT_TRUE(h.saver().StartAfresh());
    EXPECT_TRUE(storage->texts().empty());
    h.Enter();
    EXPECT_TRUE(h.w->Find(kItems + "/Ball"));
}
