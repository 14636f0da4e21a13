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
// Apply takes a document, checks its shape first (a damaged one changes nothing), then sets
// parents and order, places, active flags and fields. Entries that match nothing in the place (an
// item the game no longer has) are dropped with a trace line; objects without an entry keep their
// scene values.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Ref.h"

namespace clover {

class World;
class GameObject;

struct PlaceSavePolicy {
    // The object's place in the tree and on screen is kept (free items, characters).
    std::function<bool(const GameObject&)> keepsPlace;
    // The object is moving now (dragged, falling, tweening): its last resting entry is kept instead
    // of what it shows this frame.
    std::function<bool(const GameObject&)> inMotion;
};

class PlaceSave {
  public:
    static constexpr int kFormat = 1;

    struct ApplyReport {
        bool ok = false;
        std::string error;  // why a damaged document was refused
        int applied = 0;    // entries put back
        int dropped = 0;    // entries that matched nothing
        int made = 0;       // things made while playing, made again
    };

    explicit PlaceSave(PlaceSavePolicy policy) : policy_(std::move(policy)) {}

    // Records the freshly built place: call once its scene has been built, before its first frame.
    void Begin(World& world);
    void Clear();
    bool active() const { return !place_.empty(); }
    const std::string& place() const { return place_; }

    // What differs from the scene data now. `previous` (a document from an earlier Collect or
    // Apply, or null) gives the entries of objects that are moving right now.
    [[nodiscard]] Json Collect(World& world, const Json& previous) const;
    [[nodiscard]] ApplyReport Apply(World& world, const Json& document) const;

    size_t objectCount() const { return entries_.size(); }

  private:
    struct Entry {
        Ref<GameObject> object;
        std::string path;
        Json baseline;  // the entry's keys with the scene data's values
    };
    struct Made {
        const Json* entry;
        std::string prefab;
        GameObject* parent;
        int sibling;
        Vec3 position, rotation, scale;
    };
    Json Capture(World& world, const GameObject& o) const;
    Json CaptureMade(World& world, const GameObject& o) const;
    void ApplyFields(World& world, GameObject& o, const Json& components, LoadContext& ctx) const;
    std::string BaselinePathOf(const GameObject* o) const;
    // The entry of `path` in `before` puts it under an object of the scene data that is gone now.
    bool RestedOnSomethingGone(const Json* before, const std::string& path) const;
    GameObject* ObjectAt(const std::string& path) const;

    PlaceSavePolicy policy_;
    std::string place_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byPath_;
    std::unordered_map<const GameObject*, size_t> byObject_;
};

}  // namespace clover
