#pragma once
// What a child made of a place, as data, and putting it back.
//
// When a place's scene has been built, Begin records every object of it under its path in the
// scene data (the path it had when it was built, whatever parent it moves to later) together with
// the values the scene data gave it. Collect then writes only what differs from those values:
//   - for objects the policy says keep their place (free items, characters): parent, sibling
//     index, local position, rotation and scale;
//   - for every object: its active flag, each component's enabled flag and the component's kept
//     fields (TypeBuilder::Keep).
// An object of the scene data that was destroyed while playing (used up) is written as gone and
// destroyed again when the place is built again.
// Object references inside kept fields are written as scene-data paths too, so they mean the same
// object when the place is built again. Things made while playing (copies of templates: eggs,
// chicks, wool, log halves) are kept as their template's name with their place, order, active flag
// and kept fields, when they rest directly under an object of the scene data, and are made again
// from the template.
//
// The document: {"format": 1, "place": NAME, "objects": {PATH: {"parent": PATH|null,
//   "sibling": N, "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//   "active": B, "components": {TYPE[ "[n]"]: {"enabled": B, FIELD: VALUE …}}} | {"gone": true}},
//   "made": [{"template": NAME, "parent": PATH|null, "sibling", "position", "rotation", "scale",
//   "active", "components"} …]}
//
// A save is input: Apply checks a document against the place's own scene before changing
// anything, and refuses it whole (a damaged save changes nothing) when
//   - its shape is wrong (a key of the wrong kind, a place without its numbers);
//   - something other than an item moves or goes, or the place's structure (its camera, canvas,
//     scroll view and content, what the policy names structural, and every parent of those) is
//     switched off;
//   - an item or a made thing rests on nothing, under the camera, under a button or in the
//     scroll view's frame, outside the scene's drawn area (a loose one outside the floor band the
//     policy gives, where no finger could reach it), scaled to nothing, turned inside out or
//     more than kScaleRange times larger or smaller than the scene (or its template) has it;
//   - a parent would become its own ancestor;
//   - more than kMaxMadePerTemplate things of one template are made.
// Entries that match nothing in the place (an object, a parent or a template the place no longer
// has, or never had) are dropped with a trace line; objects without an entry keep their scene
// values. Collect keeps to the same rules, so the game never writes what it would refuse: an entry
// that breaks one is written as it was last collected, or not at all.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Ref.h"
#include "engine/ui/FillGeometry.h"

namespace clover {

class World;
class GameObject;

struct PlaceSavePolicy {
    // The object's place in the tree and on screen is kept (free items, characters).
    std::function<bool(const GameObject&)> keepsPlace;
    // The object is moving now (dragged, falling, tweening): its last resting entry is kept instead
    // of what it shows this frame.
    std::function<bool(const GameObject&)> inMotion;
    // The objects that hold the built place together (its manager, the parent of its free
    // items): a save never makes them go, move or switch off. May be empty.
    std::function<std::vector<const GameObject*>(World&)> structure;
    // Where loose things rest in the built place: the children of `parent` keep their centres
    // inside `area` (world units; the floor band's width, from its floor up). May be empty.
    struct Loose {
        const GameObject* parent = nullptr;
        UiRect area = UiRect::Nothing();
    };
    std::function<Loose(World&)> loose;
};

class PlaceSave {
  public:
    static constexpr int kFormat = 1;
    // Things of one template a save may make: far more than a child makes in a long afternoon,
    // few enough that a place full of them still plays at full speed.
    static constexpr int kMaxMadePerTemplate = 200;
    // How much larger or smaller than in the scene data (or its template) a thing may be.
    static constexpr float kScaleRange = 4;
    // How far past the scene's drawn area a thing may rest, in world units.
    static constexpr float kAreaSlack = 0.5f;
    // How far past the floor band a loose thing may rest, in world units.
    static constexpr float kLooseSlack = 0.05f;

    struct ApplyReport {
        bool ok = false;
        std::string error;  // why a damaged document was refused
        int applied = 0;    // entries put back
        int dropped = 0;    // entries that matched nothing
        int made = 0;       // things made while playing, made again
    };

    explicit PlaceSave(PlaceSavePolicy policy);
    ~PlaceSave();

    // Records the freshly built place: call once its scene has been built, before its first frame.
    void Begin(World& world);
    void Clear();
    bool active() const { return !place_.empty(); }
    const std::string& place() const { return place_; }

    // What differs from the scene data now. `previous` (a document from an earlier Collect or
    // Apply, or null) gives the entries of objects that are moving right now.
    [[nodiscard]] Json Collect(World& world, const Json& previous) const;
    // A hash of everything Collect reads, taken without building its document: while it and
    // `previous` stay the same, so does what Collect would write. (A thing in motion counts only
    // as moving: its entry is the one in `previous`.)
    [[nodiscard]] uint64_t Fingerprint(World& world, const Json& previous) const;
    [[nodiscard]] ApplyReport Apply(World& world, const Json& document) const;

    size_t objectCount() const { return entries_.size(); }
    // The scene's drawn area in world units, as the place was built.
    const UiRect& area() const { return area_; }

  private:
    struct Entry {
        Ref<GameObject> object;
        std::string path;
        Json baseline;  // the entry's keys with the scene data's values
        // The scene data's tree and poses, for checking where a save would put things.
        int parent = -1;  // entry index of the parent, -1 for a root
        Affine2 local;
        Vec2 localScale, worldScale;
        bool item = false;          // keeps its place (the policy)
        bool mayGo = false;         // an item or a part of one
        bool structure = false;     // never moved, gone or switched off
        bool holdsNothing = false;  // no item rests under it (camera, buttons, the scroll frame)
    };
    struct Plan;
    struct Fault;

    Json Capture(World& world, const GameObject& o) const;
    void Print(uint64_t& h, const GameObject& o, bool place, const DumpContext& ctx) const;
    Json CaptureMade(World& world, const GameObject& o) const;
    void LearnScene(World& world);

    // Apply's steps: read the document into a plan (false: its shape is wrong), check the plan
    // against the scene, then put it in place.
    bool Read(World& world, const Json& doc, Plan& plan, ApplyReport& report) const;
    bool ReadObjects(World& world, const Json& objects, Plan& plan, ApplyReport& report) const;
    bool ReadMade(World& world, const Json& made, Plan& plan, ApplyReport& report) const;
    std::vector<Fault> Check(const Plan& plan, bool all) const;
    void CheckPoses(const Plan& plan, bool all, std::vector<Fault>& faults) const;
    void SetParentsAndPlaces(const Plan& plan) const;
    void RestoreFields(World& world, const Plan& plan, ApplyReport& report) const;
    void MakeAgain(World& world, const Plan& plan, ApplyReport& report) const;
    void ApplyFields(World& world, GameObject& o, const Json& components, LoadContext& ctx) const;
    // Collect's last step: entries that break a rule are written as before, or not at all.
    void KeepToRules(World& world, Json& doc, const Json* before) const;

    std::string BaselinePathOf(const GameObject* o) const;
    // The entry of `path` in `before` puts it under an object of the scene data that is gone now.
    bool RestedOnSomethingGone(const Json* before, const std::string& path) const;
    GameObject* ObjectAt(const std::string& path) const;
    int EntryAt(const std::string& path) const;

    PlaceSavePolicy policy_;
    std::string place_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byPath_;
    std::unordered_map<const GameObject*, size_t> byObject_;
    UiRect area_ = UiRect::Nothing();
    int looseParent_ = -1;  // entry of the loose things' parent
    UiRect looseArea_ = UiRect::Nothing();
    // The templates the place's components make things from, with their own scale.
    std::unordered_map<std::string, Vec2> templates_;
};

}  // namespace clover
