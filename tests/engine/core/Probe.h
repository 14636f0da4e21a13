/*
 * Lets a test see what the engine did to a component by reading the log. Describe gives the loader
 * the field names and gives messages and delayed calls the operation names; lifecycle hooks and
 * operations then report through Note, which puts the label in front so that several probes can be
 * told apart. RegisterProbe has to run before a scene that names the type is loaded.
 */
#pragma once
// A component for engine tests: writes "label:Event" trace lines for its lifecycle and offers
// fields of every codec kind and a few operations.

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace clover::test {

// The gap makes value and position differ: Beta is 5 but second in the list, so a loader that
// mixes them up is caught.
enum class ProbeKind { Alpha = 0, Beta = 5 };

struct ProbeRecord {
    std::string name;
    float volume = 1;
    Ref<GameObject> where;
    static void Describe(RecordBuilder<ProbeRecord>& b) {
        b.Field("name", &ProbeRecord::name)
            .Field("volume", &ProbeRecord::volume)
            .Field("where", &ProbeRecord::where);
    }
};

}  // namespace clover::test

// A specialization must stand in a namespace that encloses the template, and ahead of the first
// use of the traits, which is why clover::test is closed here and opened again below.
template <>
struct clover::EnumTraits<clover::test::ProbeKind> {
    static constexpr EnumMember members[] = {{"Alpha", 0}, {"Beta", 5}};
};

namespace clover::test {

class Probe : public Component {
  public:
    std::string label = "probe";
    int count = 0;
    float speed = 1;
    bool flag = false;
    ProbeKind kind = ProbeKind::Alpha;
    Vec2 v2;
    Vec3 v3;
    Color color;
    Ref<GameObject> target;
    Ref<Probe> peer;
    SpriteRef sprite;
    std::vector<int> numbers;
    std::vector<ProbeRecord> records;
    // Off by default, so that running frames does not add lines to the exact event lists tests
    // compare.
    bool logUpdates = false;

    static void Describe(TypeBuilder<Probe>& b) {
        b.Field("label", &Probe::label)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("flag", &Probe::flag)
            .Field("kind", &Probe::kind)
            .Field("v2", &Probe::v2)
            .Field("v3", &Probe::v3)
            .Field("color", &Probe::color)
            .Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("sprite", &Probe::sprite)
            .Field("numbers", &Probe::numbers)
            .Field("records", &Probe::records)
            .Field("logUpdates", &Probe::logUpdates)
            .Op("Ping", &Probe::Ping)
            .Op("Add", &Probe::Add)
            .Op("Say", &Probe::Say)
            .Op("Again", &Probe::Again);
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { Note("Ping"); }
    void Add(int n) { count += n; }
    void Say(std::string s) { Note("Say " + s); }
    // Calls itself again 0.1 s later until it has run three times.
    void Again() {
        Note("Again");
        // From a count of 0 the runs fall at 0, 0.1 and 0.2 s, and the third raises the count to 3
        // and stops. The count field is shared with Add, so a value set earlier shortens the
        // series.
        if (++count < 3) Invoke("Again", 0.1f);
    }

    void Note(const std::string& event) { world().log().Trace("{}:{}", label, event); }
};

inline void RegisterProbe(World& w) {
    w.types().Add<Probe>("Probe");
}

}  // namespace clover::test
