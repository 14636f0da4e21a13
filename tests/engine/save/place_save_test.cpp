// A place's save: what differs from the scene data is collected, put back into a freshly built
// copy of the place, and a damaged save changes nothing.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/save/PlaceSave.h"
#include "engine/ui/Image.h"

using namespace clover;
using namespace clover::test;

namespace {

// Makes things from a template, as a place's machines do: a place makes copies of the templates
// its components name, and of no others.
struct Maker : Component {
    PrefabRef thing;
    static void Describe(TypeBuilder<Maker>& b) { b.Field("thing", &Maker::thing); }
};

void AddMaker(World& w) {
    w.types().Add<Maker>("Maker");
}

// Two shelves, a box with two things in it, a lamp picture; "Thing" objects keep their place.
const char* kPlace = R"({"objects": [
  {"name": "Room", "components": [{"type": "Maker", "thing": "FirewoodLeft"}], "children": [
    {"name": "ShelfA"},
    {"name": "ShelfB"},
    {"name": "Box", "children": [
      {"name": "ThingOne", "components": [{"type": "Image", "sprite": "Apple"}]},
      {"name": "ThingTwo", "components": [{"type": "Image", "sprite": "Ball"}]}]},
    {"name": "Lamp", "components": [{"type": "Image", "sprite": "Apple"}]}]}]})";

// Builds the rules under which the tests save. The returned policy keeps the pointer, not a copy
// of the list, so a test can change which things are moving after the PlaceSave exists, and the
// list must outlive it. Without a list nothing counts as moving.
PlaceSavePolicy Things(std::vector<std::string>* moving = nullptr) {
    PlaceSavePolicy p;
    p.keepsPlace = [](const GameObject& o) { return o.name().starts_with("Thing"); };
    p.inMotion = [moving](const GameObject& o) {
        return moving && std::find(moving->begin(), moving->end(), o.name()) != moving->end();
    };
    return p;
}

struct Place {
    TestWorld w{kPlace, AddMaker};
    PlaceSave save{Things()};
    Place() { save.Begin(w.world()); }
    GameObject& operator()(std::string_view path) { return w.Obj(path); }
};

// What a child did: one thing onto shelf B, the other first in its box, the lamp switched and
// hidden, a picture turned off.
void Play(Place& p) {
    GameObject& one = p("Room/Box/ThingOne");
    // The object is looked up by path before it moves, because "Room/Box/ThingOne" no longer leads
    // to it after this line. The local position is set after the new parent, so 12.5 counts from
    // shelf B.
    one.transform().SetParent(&p("Room/ShelfB").transform(), false);
    one.transform().SetLocalPosition(Vec3(12.5f, -3, 0));
    one.transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
    p("Room/Lamp").GetComponent<Image>()->sprite.name = "Ball";
    p("Room/Lamp").SetActive(false);
    p("Room/Box/ThingTwo").GetComponent<Image>()->SetEnabled(false);
}

}  // namespace

TEST(PlaceSave, WhatAChildChangedComesBackInAFreshPlaceAndNothingElseIsWritten) {
    Place before;
    // An untouched place gives no entries at all. The second argument is the previous save; the
    // null Json stands for having none.
    EXPECT_TRUE(before.save.Collect(before.w.world(), Json())["objects"].empty());
    Play(before);
    Json doc = before.save.Collect(before.w.world(), Json());
    // Entries are keyed by the path an object has in the scene, so the moved thing is still under
    // "Room/Box/ThingOne". Shelf B gained a child but has no entry: the move is written with the
    // thing, not with its parents.
    EXPECT_EQ(doc["objects"].size(), 3u) << doc.dump(1);  // ThingOne, ThingTwo's picture, the lamp
    EXPECT_FALSE(doc["objects"].contains("Room/ShelfA"));

    // The same place built again from its scene data; the save is read back from its text.
    Place after;
    // Going through text shows that nothing depends on the document in memory. 12.5 and 0.5 are
    // exact in binary, so the checks below can compare for equality.
    PlaceSave::ApplyReport r = after.save.Apply(after.w.world(), Json::parse(doc.dump()));
    ASSERT_TRUE(r.ok) << r.error;
    // Counts entries, not single values: the lamp's active flag and its sprite are one.
    EXPECT_EQ(r.applied, 3);
    GameObject& one = after("Room/ShelfB/ThingOne");
    EXPECT_EQ(one.transform().localPosition().x, 12.5f);
    EXPECT_EQ(one.transform().localScale().x, 0.5f);
    // ThingTwo started second in the box and became first when ThingOne left.
    EXPECT_EQ(after("Room/Box/ThingTwo").transform().GetSiblingIndex(), 0);
    EXPECT_FALSE(after("Room/Box/ThingTwo").GetComponent<Image>()->enabled());
    GameObject* lamp = after.w->Find("Room/Lamp");
    ASSERT_TRUE(lamp);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(lamp->GetComponent<Image>()->sprite.name, "Ball");
    // Saved again at once, the restored place writes the same document.
    EXPECT_EQ(after.save.Collect(after.w.world(), Json()), doc);
}

// Each case takes the good document and breaks one thing in it, while the other entries stay
// valid. Apply therefore has to check the whole document before it writes the first value;
// checking entry by entry while writing would leave a half-restored place.
TEST(PlaceSave, ADamagedSaveIsRefusedWholeAndChangesNothing) {
    Place src;
    Play(src);
    Json good = src.save.Collect(src.w.world(), Json());
    const std::string one = "Room/Box/ThingOne";
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
    } cases[] = {
        {"not an object", [](Json& d) { d = Json::array(); }},
        {"another format", [](Json& d) { d["format"] = 99; }},
        {"no format", [](Json& d) { d.erase("format"); }},
        {"another place", [](Json& d) { d["place"] = "barn"; }},
        {"objects not an object", [](Json& d) { d["objects"] = 5; }},
        {"an entry not an object", [&](Json& d) { d["objects"][one] = "x"; }},
        {"active not a flag", [](Json& d) { d["objects"]["Room/Lamp"]["active"] = 1; }},
        {"components not an object",
         [](Json& d) { d["objects"]["Room/Lamp"]["components"] = Json::array(); }},
        {"a place without its position", [&](Json& d) { d["objects"][one].erase("position"); }},
        {"a position of words",
         [&](Json& d) {
             // The length is right and only the first element is wrong, so counting the elements
             // is not enough to catch it.
             d["objects"][one]["position"] = {"a", 0, 0};
         }},
        {"a position too short",
         [&](Json& d) {
             d["objects"][one]["position"] = {1, 2};
         }},
        {"a negative order", [&](Json& d) { d["objects"][one]["sibling"] = -1; }},
        {"a parent that is no path", [&](Json& d) { d["objects"][one]["parent"] = 7; }},
        {"its own ancestor",
         [&](Json& d) {
             // ThingTwo gets a copy of ThingOne's entry, which makes it complete, and then each
             // names the other as its parent. Both entries are well formed on their own; the loop
             // shows only when the parents are followed from one to the next.
             d["objects"]["Room/Box/ThingTwo"] = d["objects"][one];
             d["objects"]["Room/Box/ThingTwo"]["parent"] = one;
             d["objects"][one]["parent"] = "Room/Box/ThingTwo";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = good;
        c.damage(doc);
        // A new place for each case, so nothing left by one can hide or cause a failure in the
        // next.
        Place p;
        PlaceSave::ApplyReport r = p.save.Apply(p.w.world(), doc);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        // An empty collection means no object differs from the scene, so not even the valid
        // entries were applied.
        EXPECT_TRUE(p.save.Collect(p.w.world(), Json())["objects"].empty()) << "the place changed";
    }
}

// A save that is well formed but no longer fits the scene is still accepted, unlike a damaged one.
// What has no counterpart is passed over and the rest is applied.
TEST(PlaceSave, EntriesTheGameNoLongerHasAreDroppedAndNewObjectsKeepTheirSceneValues) {
    Place src;
    Play(src);
    Json doc = src.save.Collect(src.w.world(), Json());
    doc["objects"]["Room/Gone"] = {{"active", false}};
    doc["objects"]["Room/Lamp"]["components"]["Image"]["raycastTarget"] = false;  // not kept
    // A parent the place no longer has: the thing stays where the scene puts it.
    doc["objects"]["Room/Box/ThingTwo"]["parent"] = "Room/OldCupboard";
    // The other parts of the place are filled in because an entry with a parent but no position is
    // refused as damaged. Only the unknown parent is left to be dealt with.
    doc["objects"]["Room/Box/ThingTwo"]["sibling"] = 0;
    doc["objects"]["Room/Box/ThingTwo"]["position"] = {1, 2, 3};
    doc["objects"]["Room/Box/ThingTwo"]["rotation"] = {0, 0, 0};
    doc["objects"]["Room/Box/ThingTwo"]["scale"] = {1, 1, 1};

    Place p;
    PlaceSave::ApplyReport r = p.save.Apply(p.w.world(), doc);
    ASSERT_TRUE(r.ok) << r.error;
    // Only the path without an object counts as dropped. The property that is not kept and the
    // unknown parent leave the count alone.
    EXPECT_EQ(r.dropped, 1);
    EXPECT_TRUE(p.w.Logged("Saved \"Room/Gone\" of place \"\" matches nothing: dropped"));
    EXPECT_TRUE(p.w->Find("Room/ShelfB/ThingOne"));
    EXPECT_TRUE(p.w->Find("Room/Box/ThingTwo"));
    // The saved position (1, 2, 3) was meant for the missing parent, so it is ignored together
    // with it and the scene's 0 stays.
    EXPECT_EQ(p("Room/Box/ThingTwo").transform().localPosition().x, 0.0f);
}

TEST(PlaceSave, AThingInMidMotionKeepsItsLastRestingEntry) {
    std::vector<std::string> moving;
    TestWorld w(kPlace, AddMaker);
    PlaceSave save(Things(&moving));
    save.Begin(w.world());
    w.Obj("Room/Box/ThingOne").transform().SetLocalPosition(Vec3(40, 0, 0));
    Json rest = save.Collect(w.world(), Json());
    moving = {"ThingOne"};
    w.Obj("Room/Box/ThingOne").transform().SetLocalPosition(Vec3(90, 0, 0));
    Json now = save.Collect(w.world(), rest);
    EXPECT_EQ(now["objects"]["Room/Box/ThingOne"]["position"][0], 40.0);
    // Moving with nothing saved before: the scene's place.
    EXPECT_FALSE(save.Collect(w.world(), Json())["objects"].contains("Room/Box/ThingOne"));
}

// An object made from a template has no path in the scene, so it cannot be an entry under
// "objects". It goes into the "made" list with its template and its parent, and Apply builds it
// anew before giving it its saved values.
TEST(PlaceSave, ThingsMadeWhilePlayingComeBackAsCopiesOfTheirTemplates) {
    Place src;
    GameObject* half =
        src.w->Instantiate(PrefabRef{"FirewoodLeft"}, &src("Room/ShelfA").transform());
    ASSERT_TRUE(half);
    half->transform().SetLocalPosition(Vec3(30, 4, 0));
    half->GetComponent<Image>()->sprite.name = "Ball";
    Json doc = src.save.Collect(src.w.world(), Json());
    ASSERT_EQ(doc["made"].size(), 1u) << doc.dump(1);
    EXPECT_EQ(doc["made"][0]["template"], "FirewoodLeft");
    EXPECT_EQ(doc["made"][0]["parent"], "Room/ShelfA");

    Place p;
    PlaceSave::ApplyReport r = p.save.Apply(p.w.world(), doc);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.made, 1);
    // The copy is found under the saved parent by its template's name.
    GameObject* again = p.w->Find("Room/ShelfA/FirewoodLeft");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->transform().localPosition().x, 30.0f);
    EXPECT_EQ(again->GetComponent<Image>()->sprite.name, "Ball");

    // A template name that climbs out of its folder, an entry with nothing but a template, and an
    // entry that is no object: one of them in the list is enough to refuse the whole save.
    for (Json bad : {Json{{"template", "../x"}}, Json{{"template", "FirewoodLeft"}}, Json(3)}) {
        Json d = doc;
        d["made"] = Json::array({bad});
        Place q;
        EXPECT_FALSE(q.save.Apply(q.w.world(), d).ok) << bad.dump();
    }
}

TEST(PlaceSave, AnObjectUsedUpWhilePlayingStaysGone) {
    Place src;
    src.w->Destroy(src("Room/Box/ThingTwo"));  // a brick made into a tool, a log split in two
    // A frame runs after Destroy so that the save is taken once the object has left the world. The
    // restored place gets one below for the same reason.
    src.w.Frames(1);
    Json doc = src.save.Collect(src.w.world(), Json());
    // The entry holds the mark alone, since a vanished object has no place or picture to keep.
    EXPECT_EQ(doc["objects"]["Room/Box/ThingTwo"], Json({{"gone", true}})) << doc.dump(1);

    Place p;
    PlaceSave::ApplyReport r = p.save.Apply(p.w.world(), Json::parse(doc.dump()));
    ASSERT_TRUE(r.ok) << r.error;
    p.w.Frames(1);
    EXPECT_EQ(p.w->Find("Room/Box/ThingTwo"), nullptr);
    EXPECT_NE(p.w->Find("Room/Box/ThingOne"), nullptr);
    // The scene data still contains ThingTwo, so its absence has to be written again in every
    // later save. Otherwise it would return on the second load.
    EXPECT_EQ(p.save.Collect(p.w.world(), Json()), doc) << "and it is still gone the time after";

    Place q;
    Json bad = doc;
    bad["objects"]["Room/Box/ThingTwo"]["gone"] = "yes";
    EXPECT_FALSE(q.save.Apply(q.w.world(), bad).ok);
    EXPECT_NE(q.w->Find("Room/Box/ThingTwo"), nullptr) << "a damaged save changes nothing";
}

TEST(PlaceSave, ATreeTheSaveTurnsOverIsBuiltWithoutPassingThroughALoop) {
    // B sits in A in the scene data; the child took B out and put A into it.
    const char* nested = R"({"objects": [
      {"name": "Room", "components": [{"type": "Image", "sprite": "Apple"}], "children": [
        {"name": "ThingA", "children": [{"name": "ThingB"}]}]}]})";
    TestWorld src(nested);
    PlaceSave before(Things());
    before.Begin(src.world());
    GameObject& b = src.Obj("Room/ThingA/ThingB");
    b.transform().SetParent(&src.Obj("Room").transform(), false);
    src.Obj("Room/ThingA").transform().SetParent(&b.transform(), false);
    Json doc = before.Collect(src.world(), Json());

    TestWorld w(nested);
    PlaceSave save(Things());
    save.Begin(w.world());
    PlaceSave::ApplyReport r = save.Apply(w.world(), Json::parse(doc.dump()));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(w->Find("Room/ThingB/ThingA")) << "A is in B";
    EXPECT_EQ(w.Errors(), 0) << "no step of the way made A its own ancestor";
}

TEST(PlaceSave, WhatTheGameWritesItTakesBack) {
    Place src;
    GameObject& one = src("Room/Box/ThingOne");
    GameObject& two = src("Room/Box/ThingTwo");
    one.transform().SetLocalPosition(Vec3(20, 0, 0));
    Json rested = src.save.Collect(src.w.world(), Json());
    // Then pushed out of the scene by something, and the other one shrunk to nothing: neither is
    // a place a save may put them, so the one keeps where it last rested and the other its scene
    // place.
    one.transform().SetLocalPosition(Vec3(5000, 0, 0));
    two.transform().SetLocalScale(Vec3(0, 0, 1));
    // Things made of a template the place does not make, and more of its own than a place keeps.
    src.w->Instantiate(PrefabRef{"Loaf"}, &src("Room/ShelfA").transform());
    for (int i = 0; i < PlaceSave::kMaxMadePerTemplate + 5; ++i)
        src.w->Instantiate(PrefabRef{"FirewoodLeft"}, &src("Room/ShelfB").transform());
    Json doc = src.save.Collect(src.w.world(), rested);
    EXPECT_EQ(doc["objects"]["Room/Box/ThingOne"]["position"][0], 20.0);
    EXPECT_FALSE(doc["objects"].contains("Room/Box/ThingTwo")) << doc["objects"].dump();
    ASSERT_TRUE(doc.contains("made"));
    EXPECT_EQ(doc["made"].size(), static_cast<size_t>(PlaceSave::kMaxMadePerTemplate));
    for (const Json& m : doc["made"]) EXPECT_EQ(m["template"], "FirewoodLeft");

    Place p;
    PlaceSave::ApplyReport r = p.save.Apply(p.w.world(), Json::parse(doc.dump()));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.dropped, 0);
    EXPECT_EQ(r.made, PlaceSave::kMaxMadePerTemplate);
}

// Left alone, a place need not be collected: its fingerprint stays the same while nothing Collect
// reads changes, and each kind of change a child can make changes it (and the document with it).
TEST(PlaceSave, TheFingerprintChangesExactlyWhenTheDocumentCould) {
    Place still;
    const uint64_t first = still.save.Fingerprint(still.w.world(), Json());
    still.w.Frames(3);
    EXPECT_EQ(still.save.Fingerprint(still.w.world(), Json()), first);
    // Moving what does not keep its place, or only its depth in the draw, is nothing to keep.
    still("Room/ShelfA").transform().SetLocalPosition(Vec3(5, 0, 0));
    EXPECT_EQ(still.save.Fingerprint(still.w.world(), Json()), first);

    struct Row {
        const char* change;
        std::function<void(Place&)> act;
    };
    const Row rows[] = {
        {"a thing moved",
         [](Place& p) { p("Room/Box/ThingOne").transform().SetLocalPosition(Vec3(1, 0, 0)); }},
        {"a thing put elsewhere",
         [](Place& p) {
             p("Room/Box/ThingOne").transform().SetParent(&p("Room/ShelfA").transform(), false);
         }},
        {"the things' order",
         [](Place& p) { p("Room/Box/ThingTwo").transform().SetSiblingIndex(0); }},
        {"an object switched off", [](Place& p) { p("Room/Lamp").SetActive(false); }},
        {"a picture switched off",
         [](Place& p) { p("Room/Lamp").GetComponent<Image>()->SetEnabled(false); }},
        {"a kept field",
         [](Place& p) { p("Room/Lamp").GetComponent<Image>()->sprite.name = "Ball"; }},
        {"something used up",
         [](Place& p) {
             p.w->Destroy(p("Room/Box/ThingTwo"));
             p.w.Frames(1);
         }},
        {"something made",
         [](Place& p) {
             ASSERT_TRUE(
                 p.w->Instantiate(PrefabRef{"FirewoodLeft"}, &p("Room/ShelfA").transform()));
         }},
    };
    // A thing being dragged is written as it last rested: moving it is nothing new either.
    {
        std::vector<std::string> moving = {"ThingOne"};
        TestWorld w(kPlace, AddMaker);
        PlaceSave save(Things(&moving));
        save.Begin(w.world());
        const Json doc = save.Collect(w.world(), Json());
        const uint64_t print = save.Fingerprint(w.world(), doc);
        w.Obj("Room/Box/ThingOne").transform().SetLocalPosition(Vec3(40, 2, 0));
        EXPECT_EQ(save.Fingerprint(w.world(), doc), print);
        EXPECT_EQ(save.Collect(w.world(), doc), doc);
        moving.clear();  // dropped where it is now
        EXPECT_NE(save.Fingerprint(w.world(), doc), print);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        Place p;
        const uint64_t before = p.save.Fingerprint(p.w.world(), Json());
        const Json doc = p.save.Collect(p.w.world(), Json());
        row.act(p);
        EXPECT_NE(p.save.Fingerprint(p.w.world(), Json()), before);
        EXPECT_NE(p.save.Collect(p.w.world(), Json()), doc);
    }
}
