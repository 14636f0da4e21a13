// Settling a place that is being left: its components finish what they have under way and its
// tweens run to their ends, in rounds until nothing more happens; the services' objects, which
// outlive the place, are left alone.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/save/PlaceSettler.h"
#include "engine/tween/Tweens.h"

using namespace clover;
using namespace clover::test;

namespace {

// A machine whose work ends with a delayed call, and whose end starts a tween.
struct Machine : Component {
    bool done = false;
    int settled = 0;
    void Finish() {
        done = true;
        world().GetService<Tweens>()->MoveLocal(transform(), Vec2{5, 0}, 2);
    }
    void Settle() override {
        ++settled;
        InvokeNow("Finish");
    }
    static void Describe(TypeBuilder<Machine>& b) { b.Op("Finish", &Machine::Finish); }
};

}  // namespace

TEST(PlaceSettler, ThePlaceFinishesItsWorkAndTheServicesObjectsAreLeftAlone) {
    TestWorld w(R"({"objects": [{"name": "Place", "children": [{"name": "Machine"}]},
                                 {"name": "Service"}]})",
                [](World& world) { world.types().Add<Machine>("Machine"); });
    w->DontDestroyOnLoad(w.Obj("Service"));
    Machine* m = w.Obj("Place/Machine").AddComponent<Machine>();
    m->Invoke("Finish", 3);
    Tweens& tweens = *w->GetService<Tweens>();
    Transform& service = w.Obj("Service").transform();
    tweens.MoveLocal(service, Vec2{9, 9}, 1);

    EXPECT_EQ(PlaceSettler::Settle(w.world()), 1) << "one round ran a tween";
    EXPECT_TRUE(m->done);
    EXPECT_FALSE(m->IsInvoking("Finish"));
    EXPECT_FLOAT_EQ(m->transform().localPosition().x, 5) << "the tween its end started ran too";
    EXPECT_EQ(m->settled, 2) << "asked again after the round in which a tween ran";
    EXPECT_FLOAT_EQ(service.localPosition().x, 0);
    EXPECT_TRUE(tweens.IsTweening(service));
}
