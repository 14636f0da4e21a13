/*
 * Loads scenes from JSON text and checks both halves of the loader's promise: good values arrive
 * in the component fields, and bad ones are refused with a message that says where they are. Most
 * cases go through LoadError, which gives the message, or an empty string when the scene loads.
 * The Probe component supplies fields of many kinds, so RegisterProbe is passed along wherever a
 * scene uses it. The last test covers the limits on number size and nesting depth, with values
 * placed just past a boundary or far beyond it.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "TestWorld.h"

using namespace clover;
using namespace clover::test;

// References come in three forms here: "#t" finds an object by its id, "T" by its name, and "P" in
// a component field finds the object and then the component on it. They are resolved after the
// objects exist, since P refers to itself.
TEST(Loading, ReadsEveryFieldKind) {
    TestWorld w(R"({"objects": [
        {"name": "T", "id": "t"},
        {"name": "P", "tag": "Chair", "layer": "Items", "components": [{"type": "Probe",
            "label": "x", "count": 3, "speed": 2.5, "flag": true, "kind": "Beta", "v2": [1, 2],
            "v3": {"x": 1, "z": 3}, "color": "#ff000080", "target": "#t", "peer": "P",
            "numbers": [1, 2, 3], "records": [{"name": "Cow", "volume": 0.5, "where": "T"}]}]}]})",
                RegisterProbe);
    Probe& p = *w.Obj("P").GetComponent<Probe>();
    EXPECT_EQ(w.Obj("P").tag(), "Chair");
    // The project's layer name Items stands for number 9.
    EXPECT_EQ(w.Obj("P").layer(), 9);
    EXPECT_EQ(p.count, 3);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.kind, ProbeKind::Beta);
    EXPECT_EQ(p.v2, Vec2(1, 2));
    // The JSON object gives only x and z; the member left out keeps 0.
    EXPECT_EQ(p.v3, Vec3(1, 0, 3));
    EXPECT_FLOAT_EQ(p.color.r, 1);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p.color.a, 0.502f, 1e-3);
    EXPECT_EQ(p.target.Get(), &w.Obj("T"));
    EXPECT_EQ(p.peer.Get(), &p);
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p.records.size(), 1u);
    EXPECT_EQ(p.records[0].where.Get(), &w.Obj("T"));
    // Enums also load by value.
    EXPECT_EQ(
        LoadError(R"({"objects": [{"name": "P", "components": [{"type": "Probe", "kind": 5}]}]})",
                  RegisterProbe),
        "");
}

TEST(Loading, EveryFaultIsOneMessageNamingFileObjectComponentAndField) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    } cases[] = {
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
         "test.json: line 2, column 16: malformed JSON"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: object \"A\", component Nope: unknown component type"},
        {"unknown field",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "nope": 1}]}]}]})",
         "test.json: object \"A/B\", component Probe, field \"nope\": unknown field"},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "three"}]}]})",
         "test.json: object \"A\", component Probe, field \"count\": expected a whole number, got "
         "a string"},
        {"bad enum",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "kind": "Gamma"}]}]})",
         "test.json: object \"A\", component Probe, field \"kind\": expected one of Alpha, Beta, "
         "got \"Gamma\""},
        {"record field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "records": [{"name": "x"}, {"volume": true}]}]}]})",
         "test.json: object \"A\", component Probe, field \"records[1].volume\": expected a "
         "number, got a boolean"},
        {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
         "test.json: object \"B\": duplicate id \"x\""},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/Missing"}]}]})",
         "test.json: object \"A\", component Probe, field \"target\": reference \"A/Missing\" "
         "names no object"},
        {"missing component on reference",
         R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Probe", "peer": "A"}]}]})",
         "test.json: object \"B\", component Probe, field \"peer\": object \"A\" has no such "
         "component"},
        {"missing sprite",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sprite": "NoSuchSprite"}]}]})",
         "test.json: object \"A\", component Probe, field \"sprite\": sprite \"NoSuchSprite\" not "
         "found"},
        {"path leaving the assets",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sprite": "../../etc/passwd"}]}]})",
         "test.json: object \"A\", component Probe, field \"sprite\": sprite name "
         "\"../../etc/passwd\" is not a plain name inside the assets folder"},
        {"missing template", R"({"objects": [{"name": "A", "prefab": "NoSuchTemplate"}]})",
         "test.json: object \"A\": template \"NoSuchTemplate\" not found"},
        {"object without a name",
         R"({"objects": [{"name": "A", "children": [{"position": [0, 0]}]}]})",
         "test.json: object \"A/?\": object without a \"name\""},
        {"bad transform", R"({"objects": [{"name": "A", "position": [1]}]})",
         "test.json: object \"A\", field \"position\": expected an array of 2 to 3 numbers, got 1 "
         "elements"},
        {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})",
         "test.json: object \"A\": \"layer\" must be 0..31 or a layer name of the project"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(c.json, RegisterProbe);
        // Only the start is compared, as a message may go on with more detail, such as the reason
        // the JSON parser gives.
        EXPECT_TRUE(error.starts_with(c.message))
            << c.what << "\n  got:  " << error << "\n  want: " << c.message;
    }
}

// Loading is all or nothing. The wrong value sits in C, the last of three objects, so A and B are
// already read when it is found and must not stay in the world.
TEST(Loading, AFaultLeavesNothingBehind) {
    TestWorld w(R"({"objects": [{"name": "Existing"}]})", RegisterProbe);
    size_t before = w->ObjectCount();
    // The text is valid JSON, so parse succeeds and the refusal comes from the type of "count".
    Json bad =
        Json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}],
        "children": [{"name": "B"}, {"name": "C", "components": [{"type": "Probe", "count": false}]}]}]})");
    LoadResult r = w->InstantiateJson(bad, "bad.json");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(w->ObjectCount(), before);
    EXPECT_EQ(w->Find("A"), nullptr);
    EXPECT_FALSE(w.Logged("a:Awake")) << "no component of a refused file is ever woken";
    // A scene that fails keeps the running scene.
    LoadResult scene = w->LoadSceneNow(std::string(CLOVER_TEST_DIR) + "/data/scenes/missing.json");
    EXPECT_FALSE(scene.ok);
    EXPECT_NE(w->Find("Existing"), nullptr);
}

// The scene gives the template instance its own name, place and one component value. B refers to
// it by the name given in the scene, not by that of the template, so the instance must be known
// before references are resolved.
TEST(Loading, ATemplateInstanceTakesItsOverridesAndLaterReferencesResolveInTheScene) {
    TestWorld w(R"({"objects": [
        {"name": "Sounds", "prefab": "SoundService", "position": [1, 2], "components": [{"type": "AudioManager", "canVibrate": false}]},
        {"name": "B", "components": [{"type": "Probe", "target": "Sounds"}]}]})",
                RegisterProbe);
    GameObject& sounds = w.Obj("Sounds");
    // Two numbers are enough for a position; z stays 0.
    EXPECT_EQ(sounds.transform().localPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(w.Obj("B").GetComponent<Probe>()->target.Get(), &sounds);
    EXPECT_EQ(w.Errors(), 0);
}

namespace {

// `inner` wrapped in `levels` arrays.
std::string Nested(int levels, const std::string& inner = "1") {
    // Nested(2) gives [[1]]. The text is built by repetition, not recursion, so 100000 levels cost
    // the test no stack.
    return std::string(static_cast<size_t>(levels), '[') + inner +
           std::string(static_cast<size_t>(levels), ']');
}

// {"name": "L0", "children": [{"name": "L1", "children": [ … ]}]}
std::string DeepChildren(int levels) {
    // The leaf comes on top, so DeepChildren(2) is three objects deep. A level adds an object and
    // an array, which makes the JSON depth grow twice as fast as the object depth.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "L", "children": [)";
    s += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) s += "]}";
    return R"({"objects": [)" + s + "]}";
}

}  // namespace

// The values are chosen for what a careless conversion would make of them. 4294967296 is 2 to the
// power 32 and turns into 0 in 32 bits, a valid layer and the value of Alpha; 4294967297 turns
// into 1. 3e9 is above the int limit of 2147483647, and 1e39 and 4e38 are above the float limit of
// about 3.4e38, where a cast would give no usable number.
TEST(Loading, NumbersThatWouldWrapOrOverflowAndValuesNestedTooDeepAreRefused) {
    struct Case {
        const char* what;
        // A string and not a plain pointer, as several cases are joined from parts and the struct
        // has to own the result.
        std::string json;
        const char* message;
    };
    // Opens five nested values and leaves them unclosed, so a case adds one field and ends with
    // the brackets that close them.
    const std::string probe = R"({"objects": [{"name": "A", "components": [{"type": "Probe", )";
    // Two limits meet in the deep cases. The prefix with "label" is 69 characters long and 5
    // levels deep, so the 252nd bracket opens level 257, at column 321. Nested(200) stays below
    // that limit and reaches the enum reader. DeepChildren(120) comes to 243 JSON levels, also
    // below it, so the object limit of 100 is what refuses it. In the box case a scale of 1e5 is
    // allowed by itself, but times a size of 1e5 it reaches 1e10, past a million.
    const Case cases[] = {
        {"past double range", R"({"objects":[{"name":"A","layer":1e999999}]})",
         "test.json: malformed JSON: number overflow parsing '1e999999'"},
        {"layer that wraps to 0", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
         "test.json: object \"A\": \"layer\" must be 0..31"},
        {"sorting order that wraps to 1",
         R"({"objects": [{"name": "A", "components": [{"type": "Canvas", "sortingOrder": 4294967297}]}]})",
         "test.json: object \"A\", component Canvas, field \"sortingOrder\": 4294967297 is past "
         "the range"},
        {"whole number as a huge float", probe + R"("count": 3e9}]}]})",
         "field \"count\": 3000000000.0 is past the range of whole numbers"},
        {"enum value that wraps to a member", probe + R"("kind": 4294967296}]}]})",
         "field \"kind\": expected one of Alpha, Beta, got 4294967296"},
        {"position past float range", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
         "test.json: object \"A\", field \"position\": element 0: 1e+39 is past the range of "
         "numbers"},
        {"collider size past float range",
         R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider2D", "size": [1, 1e39]}]}]})",
         "component BoxCollider2D, field \"size\": element 1: 1e+39 is past the range of numbers"},
        {"rotation past float range", R"({"objects": [{"name": "A", "rotation": -1e39}]})",
         "field \"rotation\": -1e+39 is past the range of numbers"},
        {"scale past float range", R"({"objects": [{"name": "A", "scale": 1e300}]})",
         "field \"scale\": 1e+300 is past the range of numbers"},
        {"float field", probe + R"("speed": 4e38}]}]})",
         "field \"speed\": 4e+38 is past the range of numbers"},
        {"vector member", probe + R"("v3": {"x": 1e39}}]}]})",
         "field \"v3\": vector member \"x\": 1e+39"},
        {"colour", probe + R"("color": [1, 1, 1e39]}]}]})",
         "field \"color\": colour element 2: 1e+39"},
        {"record float", probe + R"("records": [{"volume": 1e39}]}]}]})",
         "field \"records[0].volume\": 1e+39"},
        {"deep enum value", probe + R"("kind": )" + Nested(200) + "}]}]}",
         "field \"kind\": expected one of Alpha, Beta, got an array of 1 elements"},
        {"value nested past the JSON limit", probe + R"("label": )" + Nested(100000) + "}]}]}",
         "test.json: line 1, column 321: values nest more than 256 deep"},
        {"children nested past the object limit", DeepChildren(120),
         "objects nest more than 100 deep"},
        // Finite on their own, but not what physics can compute with once multiplied out.
        {"body far away",
         R"({"objects": [{"name": "A", "position": [3e38, 0], "components": [{"type": "Body2D"}]}]})",
         "test.json: object \"A\", component Body2D, field \"position\": its place or scale in "
         "the world is past a million"},
        {"collider scaled past physics",
         R"({"objects": [{"name": "A", "scale": 1e20, "children": [{"name": "B", "components": [{"type": "BoxCollider2D", "size": [1e20, 1e20]}]}]}]})",
         "object \"A/B\", component BoxCollider2D, field \"position\": its place or scale"},
        {"box past physics",
         R"({"objects": [{"name": "A", "scale": 1e5, "components": [{"type": "BoxCollider2D", "size": [1e5, 1]}]}]})",
         "component BoxCollider2D, field \"size\": the shape reaches past a million world units"},
        {"circle past physics",
         R"({"objects": [{"name": "A", "components": [{"type": "CircleCollider2D", "radius": 3e38}]}]})",
         "component CircleCollider2D, field \"radius\": the shape reaches past a million world "
         "units"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(c.json, RegisterProbe);
        // Searched for anywhere in the text, since some expected messages leave out the file and
        // object in front.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.what << "\n  got:  " << error << "\n  want: " << c.message;
    }
    // Real scenes stay far inside the limits.
    EXPECT_EQ(LoadError(DeepChildren(90)), "");
}
