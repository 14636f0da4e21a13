// The house remembers: leaving and coming back, a damaged save, starting afresh, and saving
// no more than once a second while playing.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "e2e/ItemInvariant.h"
#include "engine/save/MemorySaveStorage.h"
#include "engine/save/WorldSaver.h"
#include "game/PlaceKeeping.h"
#include "items/GroundDetect.h"

using namespace clover;
using namespace clover::test;

namespace {

const std::string kItems = "Canvas/Scroll View/Content/Items";
const std::string kShelf = "Canvas/Scroll View/Content/WallShelf/ShelfSpot1";

// A test world whose saves stay in memory, where a test can plant, read or fail them. The saver
// owns the storage, so the pointers to it must not be used once the world is gone.
struct House {
    TestWorld w;
    MemorySaveStorage* storage = nullptr;
    explicit House(MemorySaveStorage*& shared,
                   WorldSaver::Writer writer = WorldSaver::Writer::Thread) {
        PlaceKeeping::Install(w.world(), writer);
        auto s = std::make_unique<MemorySaveStorage>();
        // Taken before the move, which leaves `s` empty.
        storage = s.get();
        w->GetService<WorldSaver>()->SetStorage(std::move(s));
        shared = storage;
    }
    WorldSaver& saver() { return *w->GetService<WorldSaver>(); }
    // Returns nothing because ASSERT_TRUE needs a void function. A failed load leaves only this
    // helper; the test that called it goes on.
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
    // Set after the change of parent: the position is local, so zero now means the shelf spot
    // itself.
    ball.transform().SetLocalPosition(Vec3(0, 0, 0));
}

}  // namespace

TEST(WorldSaver, AnItemPutAwayIsStillThereAfterLeavingAndComingBack) {
    MemorySaveStorage* storage = nullptr;
    House h(storage);
    h.Enter();
    PutBallOnShelf(h.w);
    h.Enter("busstop");  // leaving writes the house
    // Saves are written on another thread here, so the storage is looked at only after Flush.
    EXPECT_TRUE(h.saver().Flush());
    ASSERT_TRUE(storage->texts().count("house"));
    EXPECT_FALSE(storage->texts().count("busstop")) << "the bus stop holds nothing to keep";
    h.Enter();
    // Both paths are checked, since a ball found on the shelf and among the items would have been
    // doubled.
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
    // May be 0 or 1, so the count after the change is measured from here and not from zero.
    int still = storage->saves();
    EXPECT_LE(still, 1) << "a place nobody touches is written once at most";
    PutBallOnShelf(h.w);
    h.w.Seconds(0.5f);
    // Together with the half second before, 1.7 seconds pass after the change, enough for the
    // once-a-second limit to let it through. The Flush that follows must not add a second write.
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
    // More than the second between saves, and no Flush afterwards: the frames alone must have
    // written the house.
    h.w.Seconds(1.2f);
    ASSERT_TRUE(storage->texts().count("house")) << "written without waiting for anything";
    EXPECT_NE(storage->texts()["house"].find(kShelf), std::string::npos);
    h.Enter("busstop");
    h.Enter();
    EXPECT_TRUE(h.w->Find(kShelf + "/Ball"));
    EXPECT_EQ(h.w.Errors(), 0);
}

TEST(WorldSaver, ADamagedSaveIsSetAsideWithOneErrorLineAndThePlaceStartsFresh) {
    // The damage ranges from text cut off halfway to sound JSON of the wrong shape, such as a list
    // at the top or a number where an object's entry belongs.
    for (const char* damaged : {"{\"format\": 1, \"place\": \"house\", \"objects\"", "[1, 2]", "",
                                "{\"format\": 1, \"place\": \"house\", \"objects\": {\"x\": 3}}"}) {
        SCOPED_TRACE(damaged);
        MemorySaveStorage* storage = nullptr;
        House h(storage);
        // Planted before the place is entered, because the save is read on the way in.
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
    // Leaving for the menu gets the house written, so there is a save with the moved ball for
    // StartAfresh to forget.
    h.Enter("menu");
    EXPECT_TRUE(h.saver().StartAfresh());
    EXPECT_TRUE(storage->texts().empty());
    h.Enter();
    EXPECT_TRUE(h.w->Find(kItems + "/Ball"));
}

namespace {

// A place of the game "{parent, sibling, position, rotation, scale}" for an entry of a save.
Json PlaceAt(const Json& parent, Json position, Json scale = {1, 1, 1}) {
    return {{"parent", parent},
            {"sibling", 0},
            {"position", std::move(position)},
            {"rotation", {0, 0, 0}},
            {"scale", std::move(scale)}};
}

Json Save(const std::string& place, Json objects, Json made = Json::array()) {
    // A caller's {} arrives as a null Json, while an entry of the save must be an object even with
    // nothing in it.
    if (objects.is_null()) objects = Json::object();
    Json doc{{"format", 1}, {"place", place}, {"objects", std::move(objects)}};
    // Left out when empty, so the cases about objects carry no "made" list at all.
    if (!made.empty()) doc["made"] = std::move(made);
    return doc;
}

// An entry for a thing made during play: it has a place like any other, plus the template it is
// made from.
Json Made(const std::string& name, const std::string& parent, Json position = {0, 0, 0}) {
    Json m = PlaceAt(parent, std::move(position));
    m["template"] = name;
    return m;
}

}  // namespace

// Saves nobody wrote: each is refused whole (set aside with one error line, the place as its
// scene has it) or loses only what the place does not have; either way the place plays, with
// every item in reach.
TEST(WorldSaver, HostileSavesNeverBreakThePlace) {
    const std::string ball = kItems + "/Ball";
    const std::string shopItems = "Canvas/Scroll View/Content/Items";
    struct Case {
        const char* what;
        const char* scene;
        std::function<std::string()> text;
        bool refused;
    };
    // With `refused` set, the save must be set aside with one error line. Without it the save is
    // taken, the thing that does not belong is dropped and no error is logged.
    const Case cases[] = {
        {"an item scaled near the float maximum (physics would abort)", "house",
         [&] {
             // Still a finite float, whose maximum is about 3.4028e38, but doubling it is enough
             // to overflow. A check for finite numbers alone would let it pass.
             return Save("house", {{ball, PlaceAt(kItems, {0, 0, 0}, {1, 3.4e38, 1})}}).dump();
         },
         true},
        {"an item scaled by 1e30 (its position would turn to NaN)", "house",
         [&] {
             // Fits a float easily, but 1e30 times 1e30 is 1e60, which does not. The product
             // becomes infinite, and infinity minus infinity is NaN.
             return Save("house", {{ball, PlaceAt(kItems, {0, 0, 0}, {1e30, 1e30, 1})}}).dump();
         },
         true},
        {"an item far outside the scene", "house",
         [&] {
             return Save("house", {{ball, PlaceAt(kItems, {100000, 0, 0})}}).dump();
         },
         true},
        // Inside the picture, but below the floor where it would lie for good, out of reach.
        {"an item loose below the floor", "house",
         [&] {
             return Save("house", {{ball, PlaceAt(kItems, {-3590, -450, 0})}}).dump();
         },
         true},
        {"an item under a button", "house",
         [&] {
             return Save("house", {{ball, PlaceAt("Canvas/HomeButton", {0, 0, 0})}}).dump();
         },
         true},
        {"an item under the camera", "house",
         [&] {
             return Save("house", {{ball, PlaceAt("Main Camera", {0, 0, 0})}}).dump();
         },
         true},
        {"the place's manager gone", "house",
         [] {
             return Save("house", {{"HouseManager", {{"gone", true}}}}).dump();
         },
         true},
        {"the free items' parent switched off", "house",
         [&] {
             return Save("house", {{kItems, {{"active", false}}}}).dump();
         },
         true},
        {"the scroll view switched off", "house",
         [] {
             return Save("house", {{"Canvas/Scroll View", {{"active", false}}}}).dump();
         },
         true},
        {"the canvas without a parent", "house",
         [] {
             return Save("house", {{"Canvas", PlaceAt(nullptr, {0, 0, 0})}}).dump();
         },
         true},
        {"the drag-and-drop controller switched off", "house",
         [] {
             return Save("house",
                         {{"HouseManager",
                           {{"components", {{"DragAndDropBrimlo", {{"enabled", false}}}}}}}})
                 .dump();
         },
         true},
        {"another place's made thing (a barn egg in the shop)", "shop",
         [&] {
             return Save("shop", {}, {Made("BarnEgg", shopItems, {0, -300, 0})}).dump();
         },
         false},
        {"a template that does not exist", "shop",
         [&] { return Save("shop", {}, {Made("NoSuchThing", shopItems)}).dump(); }, false},
        {"3000 loaves", "shop",
         [&] {
             Json made = Json::array();
             // Each entry is sound by itself and takes about 130 bytes, so the whole is near 390
             // KB, under the size the next case goes past.
             for (int i = 0; i < 3000; ++i) made.push_back(Made("Loaf", shopItems));
             return Save("shop", {}, made).dump();
         },
         true},
        {"a save of more than 1 MiB", "house",
         [] {
             Json doc = Save("house", {});
             // The filler alone is 1048576 bytes, exactly 1 MiB, and the rest of the document
             // takes it over.
             doc["notes"] = std::string(size_t{1} << 20, 'x');
             return doc.dump();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySaveStorage* storage = nullptr;
        House h(storage);
        const std::string text = c.text();
        storage->Put(c.scene, text);
        h.Enter(c.scene);
        EXPECT_EQ(h.w.Errors(), c.refused ? 1 : 0);
        EXPECT_EQ(storage->aside().count(c.scene), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(storage->aside().at(c.scene), text) << "kept for a person";
        }
        // The free items' parent has the same path in the house and the shop, so this one check
        // serves all the cases.
        EXPECT_EQ(h.w->Find(shopItems + "/Egg"), nullptr);
        ItemInvariant items(h.w.world());
        h.w.Seconds(3);
        std::vector<std::string> faults = items.Check();
        // The refusal's own line was counted above and is expected, so it is taken out by its
        // opening words. Any other error line stays in the list and fails the case.
        std::erase_if(faults, [](const std::string& f) {
            return f.starts_with("error line: The save of place");
        });
        EXPECT_EQ(faults, std::vector<std::string>{});
        // The ball belongs to the house, so the shop's cases have none to look for.
        if (std::string(c.scene) == "house") {
            EXPECT_TRUE(h.w->Find(ball));
        }
    }
}

TEST(WorldSaver, ASaveThatCannotBeWrittenIsReportedAndWrittenOnceItCanBe) {
    MemorySaveStorage* storage = nullptr;
    House h(storage);
    h.Enter();
    // Switched on after the house has loaded, so it is the writing that fails and not the visit.
    storage->FailSaves(true);
    PutBallOnShelf(h.w);
    EXPECT_FALSE(h.saver().Flush());
    EXPECT_EQ(h.w.Errors(), 1);
    EXPECT_TRUE(h.w.Logged("Could not save place \"house\" (memory:house): the storage is full"));
    // Played on with nothing changed: no line a second about the same save.
    h.w.Seconds(3);
    // Three seconds leave room for several tries at one a second, yet the count stays at the one
    // line already logged.
    EXPECT_EQ(h.w.Errors(), 1);
    // When it is written at last, nothing changed since, and still it goes again.
    storage->FailSaves(false);
    // The failed save must still count as owed: the ball has not moved since, so waiting for a new
    // change would lose it.
    EXPECT_TRUE(h.saver().Flush());
    EXPECT_NE(storage->texts()["house"].find(kShelf), std::string::npos);
}
