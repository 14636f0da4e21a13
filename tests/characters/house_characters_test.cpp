// Walks the house as the scene data builds it: every character can use every seat, bed, dress of
// its kind and holder, and there is something to wear and to eat.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "TestWorld.h"
#include "characters/BedColliderController.h"
#include "characters/ChairColliderController.h"
#include "characters/CharacterController.h"
#include "characters/CharacterIcon.h"
#include "characters/DressController.h"
#include "characters/DummyClothsColiderController.h"
#include "characters/ItemPickController.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "items/GroundDetect.h"

using namespace clover;
using namespace clover::test;

namespace {

// Reads the whole scene file into one string. If the file cannot be opened the result is an empty
// string, so the failure shows up when the world is built from it.
std::string HouseJson() {
    std::ifstream in(AssetsDir() + "/scenes/house.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Visits an object before its children, depth first. It tests no active flag itself, so the closed
// panel's contents are not filtered out here.
void Walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (Transform* c : o.transform().children()) Walk(c->gameObject(), visit);
}

// Builds the world, then lists its objects once. The list holds plain pointers into the world and
// is a snapshot: objects created later are not in it, and destroying one would leave a dangling
// entry. The test below runs no frames, so the scene is checked as it stands after loading.
struct House {
    House() : w(HouseJson()) {
        for (Transform* root : w->roots())
            Walk(root->gameObject(), [this](GameObject& o) { all.push_back(&o); });
    }
    // Looks components up on each listed object and returns them in walk order. It takes one per
    // object, so a second component of the same type on one object would not be counted.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (GameObject* o : all)
            if (T* c = o->GetComponent<T>()) out.push_back(c);
        return out;
    }
    TestWorld w;
    std::vector<GameObject*> all;
};

// A drop spot must report overlaps without blocking bodies, so its collider has to be a trigger
// and switched on. An object without a collider gives false.
bool SpotCollider(GameObject& o) {
    Collider2D* c = o.GetComponent<Collider2D>();
    return c && c->isTrigger() && c->enabled();
}

}  // namespace

TEST(HouseCharacters, EveryCharacterCanUseEverySeatBedDressAndHolder) {
    House h;
    EXPECT_EQ(h.w.Errors(), 0) << "the load checks of dresses and holders are silent";
    auto characters = h.All<CharacterController>();
    int boys = 0, girls = 0;
    for (CharacterController* c : characters) {
        // The comparison adds 1 or 0. A character of neither kind raises neither count.
        boys += c->character == CharacterType::male;
        girls += c->character == CharacterType::female;
    }
    EXPECT_GE(boys, 2);
    EXPECT_GE(girls, 2);

    // The panel: the icon opens the grid, and every character starts in it.
    auto icons = h.All<CharacterIcon>();
    // This has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(icons.size(), 1u);
    GameObject* grid = icons[0]->grid.Get();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->CompareTag("GridCollider"));
    EXPECT_TRUE(SpotCollider(*grid));

    auto chairs = h.All<ChairColliderController>();
    auto beds = h.All<BedColliderController>();
    EXPECT_GE(chairs.size(), 4u) << "two kitchen chairs and the sofa's two seats";
    EXPECT_GE(beds.size(), 2u);
    for (ChairColliderController* chair : chairs) {
        EXPECT_TRUE(chair->gameObject().CompareTag("Chair")) << chair->gameObject().name();
        EXPECT_TRUE(SpotCollider(chair->gameObject()));
        // A child of any sort makes a chair count as taken, so even a decoration placed under the
        // spot would block it for good.
        EXPECT_EQ(chair->transform().childCount(), 0) << "free";
        // One product checks four scale factors: a single one left at zero makes it 0 and fails. A
        // zero scale would make the seated character vanish.
        EXPECT_GT(chair->_scaleMale.x * chair->_scaleMale.y * chair->_scaleFemale.x *
                      chair->_scaleFemale.y,
                  0);
    }
    for (BedColliderController* bed : beds) {
        EXPECT_TRUE(bed->gameObject().CompareTag("BedCollider"));
        EXPECT_TRUE(SpotCollider(bed->gameObject()));
        EXPECT_EQ(bed->transform().childCount(), 0);
    }

    auto dresses = h.All<DressController>();
    auto holders = h.All<ItemPickController>();
    for (CharacterController* c : characters) {
        const std::string& n = c->gameObject().name();
        // The flag and the place in the hierarchy must agree: a character under the grid without
        // the flag would react to chairs and dresses while still in the panel.
        EXPECT_TRUE(c->isPanel) << n;
        EXPECT_TRUE(c->transform().IsChildOf(grid->transform())) << n;
        ASSERT_NE(c->GetComponent<GroundDetect>(), nullptr) << n;
        EXPECT_TRUE(c->GetComponent<GroundDetect>()->characterCheck) << n;
        ASSERT_NE(c->GetComponent<Body2D>(), nullptr) << n;
        ASSERT_NE(c->eye.Get(), nullptr) << n;
        // Its clips: standing and sitting.
        Animation* anim = c->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr) << n;
        // Clips are matched by name, so renaming one in the scene without changing the character's
        // field is caught here.
        for (const std::string& clip : {c->idleAnimName, c->idleToSitAnimName}) {
            bool found = false;
            for (const AnimationClipRef& r : anim->clips) found = found || r.name == clip;
            EXPECT_TRUE(found) << n << " " << clip;
        }
        // A dress of its kind changes its body and all eight limb slots.
        ASSERT_NE(c->clothInfo.body.Get(), nullptr) << n;
        // The set drops repeats, so eight parts with two on the same slot give a size of 7 and
        // fail. With NotSet ruled out below, the eight are real, different slots.
        std::set<DressPartsName> slots;
        for (const ClothParts& p : c->clothInfo.otherParts) {
            EXPECT_NE(p.dressPartImage.Get(), nullptr) << n;
            slots.insert(p.dressPartsName);
        }
        EXPECT_EQ(slots.size(), 8u) << n;
        EXPECT_FALSE(slots.count(DressPartsName::NotSet)) << n;
        int fitting = 0;
        for (DressController* d : dresses) {
            if (d->dressOfCharacter != c->character) continue;
            ++fitting;
            // The slots come from the character, not from the dress, so a dress that leaves one of
            // this character's limbs without a sprite name is found. The body is a field of its
            // own and is checked separately.
            for (DressPartsName slot : slots)
                EXPECT_FALSE(d->Slot(slot)->name.empty()) << d->gameObject().name();
            EXPECT_FALSE(d->body.name.empty());
        }
        EXPECT_GE(fitting, 2) << n << ": dresses of its kind";
        // One holder of every kind, its own, out of the point pick's reach.
        std::set<PickHolderType> kinds;
        for (ItemPickController* p : holders) {
            // Holders are matched by the character they refer to. The next check makes sure that
            // they also hang under it, so that they move with it.
            if (p->myParentCharcter.Get() != c) continue;
            EXPECT_TRUE(p->transform().IsChildOf(c->transform())) << p->gameObject().name();
            EXPECT_EQ(p->gameObject().layer(), 2);
            EXPECT_TRUE(SpotCollider(p->gameObject()));
            EXPECT_NE(p->GetComponent<Body2D>(), nullptr) << "its overlaps are its own";
            kinds.insert(p->pickHolderType);
        }
        // Each of the five kinds must turn up at least once. The set ignores repeats, so a
        // character may have two hands.
        for (PickHolderType k : {PickHolderType::hand, PickHolderType::mask, PickHolderType::hat,
                                 PickHolderType::glasses, PickHolderType::mouth})
            EXPECT_TRUE(kinds.count(k)) << n << " has no holder " << MemberName(k);
    }

    // Something to wear for every kind of holder but the mouth, and something to eat and to drink.
    std::set<ItemType> wearables;
    int food = 0, drinks = 0;
    for (GameObject* o : h.all) {
        GroundDetect* g = o->GetComponent<GroundDetect>();
        // This comes before the food filter below, because wearables do not need the food tag.
        // Items without a kind are left out, which makes 4 the full count: hand, mask, hat and
        // glasses.
        if (g && g->itemType != ItemType::itemNotDefine) wearables.insert(g->itemType);
        if (!o->CompareTag("EatAbleItem")) continue;
        EXPECT_NE(g, nullptr) << o->name();
        const std::string& name = o->name();
        // Sorts by the same capitalised words that the drink sound test uses, so MilkBottle is a
        // drink and Apple is food.
        bool drink = name.find("Bottle") != std::string::npos ||
                     name.find("Cup") != std::string::npos ||
                     name.find("Glass") != std::string::npos;
        (drink ? drinks : food)++;
    }
    EXPECT_EQ(wearables.size(), 4u);
    EXPECT_GE(food, 2);
    EXPECT_GE(drinks, 2);

    auto dummies = h.All<DummyClothsColiderController>();
    ASSERT_EQ(dummies.size(), 1u);
    EXPECT_TRUE(SpotCollider(dummies[0]->gameObject()));
    bool weight = false;
    // The tag and the component must be on the same object: a tagged object without GroundDetect
    // does not count.
    for (GameObject* o : h.all)
        weight = weight || (o->CompareTag("Weight") && o->GetComponent<GroundDetect>());
    EXPECT_TRUE(weight);
}
