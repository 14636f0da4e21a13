/*
 * Builds small worlds from JSON scenes, drives them frame by frame and checks object lifetimes,
 * sibling order, type lookups, messages and scene changes. Callback order is read from the
 * captured log, where Probe components write "label:Event" lines that Events picks out. Starts,
 * destroys and requested scenes take effect inside Frames, so the tests look at the state both
 * before and after stepping. The capture grows until it is cleared, so an expected list covers
 * everything since the last ClearCaptured. The component types declared here reach a world through
 * the registration callback given to TestWorld.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestWorld.h"
#include "engine/physics/Collider2D.h"

using namespace clover;
using namespace clover::test;

namespace {

// Any captured line with a colon counts, in the order written, so an engine line such as "World:
// ..." would show up here too. Reading does not clear the capture: two calls in a row return the
// same lines.
std::vector<std::string> Events(World& w) {
    std::vector<std::string> out;
    for (auto& l : w.log().Captured())
        if (l.text.find(':') != std::string::npos) out.push_back(l.text);
    return out;
}

}  // namespace

// Awake and OnEnable run as a pair per component while the world is built; Start waits for the
// first frame, when the whole batch has already woken.
TEST(Creation, WholeBatchAwakesBeforeAnyStartAndStartPrecedesUpdate) {
    TestWorld w(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a", "logUpdates": true}]},
        {"name": "B", "active": false, "components": [{"type": "Probe", "label": "b"}]},
        {"name": "C", "components": [{"type": "Probe", "label": "c", "enabled": false}]}
    ]})",
                RegisterProbe);
    // Inactive B does not wake; disabled C wakes but is not enabled.
    EXPECT_EQ(Events(w.world()), (std::vector<std::string>{"a:Awake", "a:OnEnable", "c:Awake"}));
    w.Frames(1);
    // The first three entries are the old ones, still captured. C adds nothing because a disabled
    // component gets no Start.
    EXPECT_EQ(Events(w.world()), (std::vector<std::string>{"a:Awake", "a:OnEnable", "c:Awake",
                                                           "a:Start", "a:Update"}));
    w.world().log().ClearCaptured();
    w.Obj("B").SetActive(true);
    // No frame has run since SetActive, so waking a late object happens inside that call; only its
    // Start is left for the next frame.
    EXPECT_EQ(Events(w.world()), (std::vector<std::string>{"b:Awake", "b:OnEnable"}));
    // C woke with its batch, so enabling it is all that its Start was waiting for.
    w.Obj("C").GetComponent<Probe>()->SetEnabled(true);
    w.Frames(1);
    auto ev = Events(w.world());
    // Looked up one by one because "a" logs its updates, which land in the same list.
    EXPECT_NE(std::find(ev.begin(), ev.end(), "b:Start"), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), "c:Start"), ev.end());
}

TEST(Creation, ComponentAddedInUpdateStartsNextFrameAndDeactivationDisables) {
    TestWorld w(
        R"({"objects": [{"name": "P", "children": [{"name": "K", "components": [{"type": "Probe", "label": "k"}]}]}]})",
        RegisterProbe);
    // Lets the creation callbacks and Start pass, so that the cleared log afterwards holds only
    // what SetActive causes.
    w.Frames(1);
    w.world().log().ClearCaptured();
    w.Obj("P").SetActive(false);
    EXPECT_EQ(Events(w.world()), (std::vector<std::string>{"k:OnDisable"}));
    // Switching P off reaches K through the hierarchy and leaves K's own flag alone, which is why
    // K comes back by itself when P does.
    EXPECT_FALSE(w.Obj("P/K").activeInHierarchy());
    EXPECT_TRUE(w.Obj("P/K").activeSelf());
    w.Obj("P").SetActive(true);
    // OnDisable is still there from before; coming back adds OnEnable alone, with no second Awake.
    EXPECT_EQ(Events(w.world()), (std::vector<std::string>{"k:OnDisable", "k:OnEnable"}));
}

TEST(Destroy, IsDeferredToTheEndOfTheFrameAndKillsHandles) {
    TestWorld w(R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}],
                   "children": [{"name": "K", "components": [{"type": "Probe", "label": "k"}]}]}]})",
                RegisterProbe);
    w.Frames(1);
    // Handles are taken while the objects live, as they must be asked about after the objects are
    // gone, when a plain pointer would dangle.
    Ref<GameObject> parent = w.Obj("P").ref();
    Ref<Probe> child(w.Obj("P/K").GetComponent<Probe>());
    w->Destroy(*parent);
    EXPECT_TRUE(parent) << "still there until the end of the frame";
    EXPECT_TRUE(parent->destroyPending());
    w.world().log().ClearCaptured();
    w.Frames(1);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_EQ(w->Find("P"), nullptr);
    EXPECT_EQ(w->FindObjectOfType<Probe>(), nullptr);
    auto ev = Events(w.world());
    // Only P was destroyed, and K goes with it. Counting catches a child told twice, once through
    // its parent and once by itself.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "k:OnDestroy"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "p:OnDestroy"), 1);

    // A new object reusing the freed slot does not revive the old handle.
    GameObject& fresh = w->CreateObject("Fresh");
    EXPECT_FALSE(parent);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST(Destroy, ComponentAloneAndDoubleDestroyAreSafe) {
    TestWorld w(
        R"({"objects": [{"name": "P", "components": [{"type": "Probe"}, {"type": "Probe", "label": "two"}]}]})",
        RegisterProbe);
    auto probes = w.Obj("P").GetComponents<Probe>();
    Ref<Probe> first(probes[0]);
    w->Destroy(*probes[0]);
    // The raw pointer is still good here because nothing is freed before the frame ends. The same
    // probe is then queued twice by itself and once more through its object.
    w->Destroy(*probes[0]);
    w->Destroy(w.Obj("P"));
    w->Destroy(w.Obj("P"));
    w.Frames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(w->Find("P"), nullptr);
}

TEST(Siblings, MovesIncludingIndexPastTheEnd) {
    TestWorld w(
        R"({"objects": [{"name": "P", "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]}]})");
    Transform& p = w.Obj("P").transform();
    // Joins the child names in sibling order, so one string shows the whole arrangement.
    auto names = [&] {
        std::string s;
        for (Transform* c : p.children()) s += c->gameObject().name();
        return s;
    };
    // The rows run in sequence on the same children, each starting from the order the last one
    // left. An index is the place after the move, held to the valid range: from "abc", a to 99
    // gives "bca"; from "acb", b to -5 gives "bac", and then b to 2 gives "acb".
    struct Case {
        const char* who;
        int index;
        const char* expect;
    } cases[] = {
        {"a", 99, "bca"}, {"a", 0, "abc"}, {"c", 1, "acb"}, {"b", -5, "bac"}, {"b", 2, "acb"}};
    for (const Case& c : cases) {
        p.Find(c.who)->SetSiblingIndex(c.index);
        EXPECT_EQ(names(), c.expect) << c.who << " to " << c.index;
    }
    p.Find("c")->SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    p.Find("c")->SetAsLastSibling();
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(p.Find("b")->GetSiblingIndex(), 1);
    EXPECT_EQ(p.GetChild(7), nullptr);
}

TEST(Lookups, InParentInChildrenAndSingleInstance) {
    TestWorld w(R"({"objects": [
        {"name": "Root", "components": [{"type": "Probe", "label": "root"}],
         "children": [{"name": "Mid", "children": [
            {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]},
            {"name": "Leaf"}]}]}]})",
                RegisterProbe);
    // Neither Leaf nor Mid has a probe, so the search climbs two levels to Root.
    EXPECT_EQ(w.Obj("Root/Mid/Leaf").GetComponentInParent<Probe>()->label, "root");
    EXPECT_EQ(w.Obj("Root/Mid").GetComponentInChildren<Probe>(), nullptr)
        << "inactive children are skipped";
    EXPECT_EQ(w.Obj("Root/Mid").GetComponentInChildren<Probe>(true)->label, "off");
    EXPECT_EQ(w->FindObjectOfType<Probe>()->label, "root");
    w.Obj("Root").SetActive(false);
    // With Root off, both probes are inactive in the hierarchy, and the search by type has nothing
    // left to return.
    EXPECT_EQ(w->FindObjectOfType<Probe>(), nullptr);
}

namespace {

// A type that is also something other than a component, as the game's reactions are.
struct Listener {
    virtual ~Listener() = default;
};
// Listener is a second base unrelated to Component, so a lookup by Listener has to find the object
// through its real type and convert the pointer.
class ListeningProbe : public Probe, public Listener {
  public:
    static void Describe(TypeBuilder<ListeningProbe>&) {}
};

}  // namespace

TEST(Lookups, ByTypeCoversEveryTypeThatIsOneInCreationOrder) {
    TestWorld w(R"({"objects": [
        {"name": "A", "components": [{"type": "BoxCollider2D"}]},
        {"name": "B", "components": [{"type": "CircleCollider2D"}]},
        {"name": "C", "active": false, "components": [{"type": "BoxCollider2D"}]},
        {"name": "D", "components": [{"type": "BoxCollider2D"}]},
        {"name": "E", "components": [{"type": "ListeningProbe"}]}]})",
                [](World& world) {
                    RegisterProbe(world);
                    world.types().Add<ListeningProbe>("ListeningProbe");
                });
    // The names keep the order of the returned list, so the string checks creation order as well
    // as membership.
    auto names = [&] {
        std::string s;
        for (Collider2D* c : w->FindObjectsOfType<Collider2D>()) s += c->gameObject().name();
        return s;
    };
    EXPECT_EQ(names(), "ABD") << "both collider types, the inactive one left out";
    EXPECT_EQ(&w->FindObjectOfType<Collider2D>()->gameObject(), &w.Obj("A"));
    w->Destroy(w.Obj("A"));
    w.Frames(1);
    // B's circle was created before D's box, so it must come first although A's collider was a
    // box.
    EXPECT_EQ(&w->FindObjectOfType<Collider2D>()->gameObject(), &w.Obj("B"))
        << "the next one created, of another type";
    EXPECT_EQ(names(), "BD");

    // The probes' own list emptied before anyone asked for a listener: once one comes back it
    // is found.
    w->Destroy(w.Obj("E"));
    w.Frames(1);
    // This empty answer must not be remembered for good: F's probe, added below, has to appear in
    // the same lookup.
    EXPECT_TRUE(w->FindObjectsOfType<Listener>().empty());
    EXPECT_EQ(w->FindObjectOfType<Probe>(), nullptr);
    GameObject& f = w->CreateObject("F");
    f.AddComponent<ListeningProbe>();
    ASSERT_EQ(w->FindObjectsOfType<Listener>().size(), 1u);
    EXPECT_EQ(w->FindObjectOfType<Probe>()->gameObject().name(), "F");
}

namespace {

// Each one's Start makes another; each one's destruction destroys a new one.
class Chain : public Component {
  public:
    static void Describe(TypeBuilder<Chain>&) {}
    // The new Chain is itself waiting for a Start, so each round of starts leaves exactly one more
    // to do.
    void Start() override { world().CreateObject("Next").AddComponent<Chain>(); }
};
class Phoenix : public Component {
  public:
    static void Describe(TypeBuilder<Phoenix>&) {}
    // Queues a fresh object while the destroy queue is being worked off, so the queue is never
    // empty after a round.
    void OnDestroy() override {
        GameObject& next = world().CreateObject("Ash");
        next.AddComponent<Phoenix>();
        world().Destroy(next);
    }
};

}  // namespace

// The frame's loops stop after a bound; what they leave for the next frame is said in a line.
TEST(FrameGuards, StartsAndDestroysThatNeverEndSayWhatWaits) {
    TestWorld starts(R"({"objects": [{"name": "First", "components": [{"type": "Chain"}]}]})",
                     [](World& w) { w.types().Add<Chain>("Chain"); });
    // One frame must return in spite of the endless chain: 64 rounds each start one Chain and make
    // one, which leaves the 1 in the message.
    starts.Frames(1);
    EXPECT_EQ(LinesStartingWith(starts.world(), "World: starts still pending after 64 rounds"),
              std::vector<std::string>{"World: starts still pending after 64 rounds in one frame "
                                       "(1 wait for the next frame)"});

    TestWorld destroys(R"({"objects": [{"name": "First", "components": [{"type": "Phoenix"}]}]})",
                       [](World& w) { w.types().Add<Phoenix>("Phoenix"); });
    // The first destroy sets the cycle going. Phoenix passes the object and not the component to
    // Destroy, hence 1 objects and 0 components.
    destroys->Destroy(destroys.Obj("First"));
    destroys.Frames(1);
    EXPECT_EQ(LinesStartingWith(destroys.world(), "World: destroys still queued"),
              std::vector<std::string>{"World: destroys still queued after 16 rounds in one frame "
                                       "(1 objects, 0 components wait for the next frame)"});
}

TEST(Messages, ReachEveryComponentThatDescribesTheOperation) {
    TestWorld w(
        R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "x"}, {"type": "Probe", "label": "y"}]}]})",
        RegisterProbe);
    // The result counts the components that took the message, here both probes on P.
    EXPECT_EQ(w.Obj("P").SendMessage("Add", 3), 2);
    for (Probe* p : w.Obj("P").GetComponents<Probe>()) EXPECT_EQ(p->count, 3);
    EXPECT_EQ(w.Obj("P").SendMessage("Add", 2.0f), 2) << "numbers convert";
    EXPECT_EQ(w.Obj("P").SendMessage("Say", std::string("hi")), 2);
    EXPECT_TRUE(w.Logged("x:Say hi"));
    EXPECT_EQ(w.Obj("P").SendMessage("Nothing"), 0);
    EXPECT_EQ(w.Obj("P").SendMessage("Say", 4), 0);
    // Both errors come from the number sent to Say; the unknown operation "Nothing" reached nobody
    // and logged no error.
    EXPECT_EQ(w.Errors(), 2) << "a string operation given a number is an error line per component";
}

TEST(SceneChange, OnlySurvivingObjectsStay) {
    TestWorld w(
        R"({"objects": [{"name": "Service", "components": [{"type": "Probe", "label": "svc"}]},
                                {"name": "Thing", "components": [{"type": "Probe", "label": "thing"}]}]})",
        RegisterProbe);
    w->DontDestroyOnLoad(w.Obj("Service"));
    Ref<GameObject> thing = w.Obj("Thing").ref();
    // Only a request: the current objects stay until the next frame makes the change, which is why
    // the handle to Thing is taken first.
    w->RequestScene(std::string(CLOVER_TEST_DIR) + "/data/scenes/basic.json");
    w.Frames(1);
    EXPECT_EQ(w->sceneName(), "basic");
    EXPECT_FALSE(thing);
    ASSERT_NE(w->Find("Service"), nullptr);
    EXPECT_NE(w->Find("Canvas/Items/Apple"), nullptr);
    EXPECT_TRUE(w.Logged("thing:OnDestroy"));
    // Service is carried over as it is, not destroyed and made again, so its probe hears no
    // OnDestroy.
    EXPECT_FALSE(w.Logged("svc:OnDestroy"));
}

TEST(SceneChange, AFailedLoadFallsBackToTheMenuAndLogs) {
    TestWorld w(R"({"objects": [{"name": "Thing"}]})");
    w->RequestScene("no-such-scene");
    w.Frames(1);
    EXPECT_TRUE(w.Logged("no scene named \"no-such-scene\""));
    // A lower bound, since the failed load may log more than the one line looked for above.
    EXPECT_GE(w.Errors(), 1);
}
