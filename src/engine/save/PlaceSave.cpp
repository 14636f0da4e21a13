/*
 * Turns what play has changed in a scene into a JSON document, and puts such a document back onto
 * the scene. Begin must run first, on the scene as built: it gives each object that is not
 * persistent a path and a baseline, and learns the rules from the scene. Collect writes the
 * differences from those baselines and passes its own result through the Read and Check that Apply
 * uses, dropping what breaks a rule. Apply reads and checks the whole document into a Plan before
 * it changes anything, then sets parents and places, then fields, then makes copies again.
 * Fingerprint walks the same objects as Collect and gives one number that tells whether collecting
 * again is worthwhile.
 */
#include "engine/save/PlaceSave.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <unordered_set>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace clover {

namespace {

// Positions are compared and written to a thousandth of a canvas unit: physics leaves crumbs
// below that on items that have not moved.
Json Vec(Vec3 v) {
    // The rounding is done in double: 1.23456 becomes 1234.56, then 1235, then 1.235. Baselines
    // pass through here too, so both sides of a comparison are rounded alike.
    auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

// Takes exactly three finite numbers. The second finite test is needed because 1e300 is finite as
// a double but not as a float. By then `v` is already overwritten, so a caller must not use it
// after false.
bool ReadVec(const Json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const Json& e : j)
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
    v = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Tells components of one type apart by their rank among that type: the first Image is "Image",
// the next "Image[1]", then "Image[2]". Components of other types in between do not shift the
// rank. ApplyFields rebuilds the keys the same way, so a change to this format orphans the
// components in existing saves.
std::string ComponentKey(const GameObject& o, size_t index) {
    const auto& comps = o.components();
    const std::string& name = comps[index]->type().name;
    int n = 0;
    for (size_t i = 0; i < index; ++i)
        if (comps[i]->type().name == name) ++n;
    return n == 0 ? name : fmt::format("{}[{}]", name, n);
}

// References inside kept fields: written and read as scene-data paths.
class SaveDumpContext : public DumpContext {
  public:
    explicit SaveDumpContext(std::function<std::string(const GameObject*)> path)
        : path_(std::move(path)) {}
    std::string PathOf(const GameObject* object) const override { return path_(object); }

  private:
    std::function<std::string(const GameObject*)> path_;
};

// Resolves object references on the spot instead of deferring them, since the objects a save can
// name are those recorded by Begin. One context serves many fields, so ApplyFields clears `error`
// before each.
class RestoreContext : public LoadContext {
  public:
    explicit RestoreContext(std::function<GameObject*(const std::string&)> find)
        : find_(std::move(find)) {}
    bool Fail(const std::string& message) override {
        // The first message stays, so a later and more general failure does not hide the cause.
        if (error.empty()) error = message;
        return false;
    }
    bool DeferObjectRef(const nlohmann::json& value,
                        std::function<bool(GameObject*, LoadContext&)> assign) override {
        // Null is a proper value here: it sets the reference to nothing, unlike an unknown path,
        // which fails.
        if (value.is_null()) return assign(nullptr, *this);
        if (!value.is_string()) return Fail("expected an object path");
        GameObject* o = find_(value.get<std::string>());
        // An object the place no longer has: the field keeps its scene value.
        if (!o) return Fail(fmt::format("no object \"{}\"", value.get<std::string>()));
        return assign(o, *this);
    }
    bool CheckAsset(AssetKind, const std::string&) override { return true; }
    std::string error;

  private:
    std::function<GameObject*(const std::string&)> find_;
};

// Visits a parent before its children. LearnScene depends on this order, because it reads what was
// already worked out for the parent's entry.
void Walk(GameObject& o, const std::function<void(GameObject&)>& f) {
    f(o);
    for (Transform* c : o.transform().children()) Walk(c->gameObject(), f);
}

// The local matrix a transform would have with these values (as Transform::LocalMatrix).
Affine2 LocalMatrix(Vec3 position, Vec3 rotation, Vec3 scale) {
    // Without a turn about z the scale sits on the diagonal, so no sine or cosine is needed.
    // Rotation about x and y plays no part in the flat matrix.
    if (rotation.z == 0.0f) return {scale.x, 0, 0, scale.y, position.x, position.y};
    return Affine2::TRS(position.xy(), rotation.z, scale.xy());
}

Vec2 ScaleOf(const Affine2& m) {
    // The lengths of the two transformed axes. The sign is lost, a = -2 and b = 0 giving 2, which
    // is why mirroring is tested separately by SameSign.
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

// `s` within kScaleRange of `base` either way (both lengths).
bool ScaleNear(float s, float base) {
    // The range is a ratio: if k were 4, a base of 2 would admit 0.5 to 8. The caller passes the
    // base as a positive length, since a negative one would turn the range round.
    const float k = PlaceSave::kScaleRange;
    return std::isfinite(s) && s >= base / k && s <= base * k;
}

// The same side of zero as `base`: nothing turns inside out or shrinks to nothing.
bool SameSign(float s, float base) {
    // For a base of -1, -0.5 passes while 0.5 and 0 do not. For a base of zero the test asks just
    // for something other than zero.
    return base > 0 ? s > 0 : base < 0 ? s < 0 : s != 0;
}

// The place keys of an item's entry: they travel together.
constexpr const char* kPlaceKeys[] = {"parent", "sibling", "position", "rotation", "scale"};

// A place "{parent, sibling, position, rotation, scale}" read from `j`: false when incomplete or
// not numbers. The parent is left to the caller.
bool ReadPlace(const Json& j, int& sibling, Vec3& position, Vec3& rotation, Vec3& scale) {
    // The index is compared as a 64-bit number before it is narrowed to int below, so a huge value
    // is refused rather than wrapped into a small one.
    if (!j.contains("sibling") || !j["sibling"].is_number_integer() ||
        j["sibling"].get<int64_t>() < 0 || j["sibling"].get<int64_t>() > 1000000)
        return false;
    // The vectors are filled as they are read, so some of them may already be set when a later one
    // makes this fail.
    if (!j.contains("position") || !ReadVec(j["position"], position) || !j.contains("rotation") ||
        !ReadVec(j["rotation"], rotation) || !j.contains("scale") || !ReadVec(j["scale"], scale))
        return false;
    sibling = static_cast<int>(j["sibling"].get<int64_t>());
    return true;
}

// No "components" at all is fine. The later steps call contains() and walk the fields of each
// component without testing again, so Read has to refuse other shapes here.
bool ComponentsAreObjects(const Json& v) {
    if (!v.contains("components")) return true;
    if (!v["components"].is_object()) return false;
    for (const Json& c : v["components"])
        if (!c.is_object()) return false;
    return true;
}

}  // namespace

// What a document asks of the place, read and matched against it, before anything changes.
struct PlaceSave::Plan {
    // A move for an object the scene already has. `entry` and `parent` are positions in entries_.
    struct Placed {
        size_t entry;
        int parent;  // entry index, -1: none
        int sibling;
        Vec3 position, rotation, scale;
    };
    // A copy to be made again. It has no entry of its own, so nothing else in a plan can name it
    // as a parent.
    struct Made {
        // Points into the document that was read, as `matched` does: the document must outlive the
        // plan and stay unedited while the plan is in use.
        const Json* json;
        // ReadMade sorts the list by sibling, so this remembers which element of the document to
        // erase when a rule is broken.
        size_t index;  // in the document's "made"
        std::string prefab;
        int parent;  // entry index, -1: none
        int sibling;
        Vec3 position, rotation, scale;
    };
    std::vector<Placed> placed;
    std::unordered_map<size_t, size_t> placedAt;  // entry → index in `placed`
    // The entries found in the scene with their saved values, from which RestoreFields takes
    // components and the active flag.
    std::vector<std::pair<size_t, const Json*>> matched;
    std::vector<size_t> gone;
    std::vector<Made> made;

    // The parent an entry will have: the saved one where the plan moves it.
    int ParentOf(const std::vector<Entry>& entries, size_t e) const {
        // Walking up with this follows the tree as it will be. If the plan moves A from B to C, A
        // answers C, while an entry it does not move answers its parent in the scene as built.
        auto it = placedAt.find(e);
        return it != placedAt.end() ? placed[it->second].parent : entries[e].parent;
    }
};

// A rule a document breaks: which entry (an object's path, or a made thing's index) and why.
struct PlaceSave::Fault {
    // The kind decides what KeepToRules takes out: the place keys, the on/off switches, the gone
    // mark, or one element of "made".
    enum class Kind { Place, Switch, Gone, Made };
    Kind kind;
    std::string key;
    // Has a meaning just for Kind::Made, where `key` stays empty.
    size_t made = 0;
    std::string why;
};

PlaceSave::PlaceSave(PlaceSavePolicy policy) : policy_(std::move(policy)) {}
PlaceSave::~PlaceSave() = default;

// Drops everything learned from a scene but keeps the policy, so one PlaceSave can begin again
// with another place.
void PlaceSave::Clear() {
    place_.clear();
    entries_.clear();
    byPath_.clear();
    byObject_.clear();
    area_ = UiRect::Nothing();
    looseParent_ = -1;
    looseArea_ = UiRect::Nothing();
    templates_.clear();
}

void PlaceSave::Begin(World& world) {
    Clear();
    place_ = world.sceneName();
    std::vector<GameObject*> objects;
    for (Transform* r : world.roots())
        if (!r->gameObject().persistent())
            Walk(r->gameObject(), [&](GameObject& o) { objects.push_back(&o); });
    for (GameObject* o : objects) {
        // Paths are the keys of the saved document, so each must be unique. If P is taken, the
        // next object gets P~1 and the one after it P~2. The numbers follow the walk's order, so
        // the scene has to be walked in the same order when the save is applied.
        std::string path = world.PathOf(o);
        // Siblings of one name: the later ones are told apart by their rank.
        if (byPath_.count(path)) {
            int n = 1;
            while (byPath_.count(fmt::format("{}~{}", path, n))) ++n;
            path = fmt::format("{}~{}", path, n);
        }
        byPath_[path] = entries_.size();
        byObject_[o] = entries_.size();
        Entry e;
        e.object = Ref<GameObject>(o);
        e.path = path;
        entries_.push_back(std::move(e));
    }
    // A second pass, because Capture writes parents and references as recorded paths, and a field
    // may point at an object that comes later in the list.
    for (Entry& e : entries_) e.baseline = Capture(world, *e.object.Get());
    LearnScene(world);
}

// What the checks need of the scene as it was built: its tree and poses, which objects are items,
// structure or controls, its drawn area and the templates it makes things from.
void PlaceSave::LearnScene(World& world) {
    // Marks an entry and climbs until it meets a marked one or runs out of recorded parents.
    // Stopping at a marked entry saves climbing the same ancestors again for each canvas or camera
    // below them.
    auto markStructure = [&](int i) {
        for (; i >= 0 && !entries_[static_cast<size_t>(i)].structure;
             i = entries_[static_cast<size_t>(i)].parent)
            entries_[static_cast<size_t>(i)].structure = true;
    };
    SaveDumpContext ctx([this](const GameObject* g) { return BaselinePathOf(g); });
    std::vector<bool> underControl(entries_.size());
    // Objects were recorded parents first.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        GameObject& o = *e.object.Get();
        const Transform& t = o.transform();
        // The parent stays -1 for a root. The entry's index is used rather than a pointer, so the
        // tree as built can still be followed after play has moved or destroyed objects.
        if (const Transform* p = t.parent(); p && byObject_.count(&p->gameObject()))
            e.parent = static_cast<int>(byObject_.at(&p->gameObject()));
        const Entry* parent = e.parent >= 0 ? &entries_[static_cast<size_t>(e.parent)] : nullptr;
        // Pose and scales are remembered as built, because CheckPoses measures a saved place
        // against these and not against where things are now.
        e.local = t.LocalMatrix();
        e.localScale = t.localScale().xy();
        const Affine2 world = t.WorldMatrix();
        e.worldScale = ScaleOf(world);
        // Without a keepsPlace policy nothing is an item, so no object's place is saved or
        // accepted.
        e.item = policy_.keepsPlace && policy_.keepsPlace(o);
        // The permission runs down the tree: a part of an item may be used up although it is no
        // item itself. Objects come parents first, so the parent's answer is already final.
        e.mayGo = e.item || (parent && parent->mayGo);
        // Under the camera or a button nothing is an item's place; the scroll view's own object
        // is its frame (its content is where things go).
        underControl[i] = o.GetComponent<Camera>() || o.GetComponent<Button>() ||
                          (e.parent >= 0 && underControl[static_cast<size_t>(e.parent)]);
        // The control flag passes on to descendants, but a scroll view blocks just its own object:
        // things may still rest on the content below it.
        e.holdsNothing = underControl[i] || o.GetComponent<ScrollRect>();
        if (o.GetComponent<Camera>() || o.GetComponent<Canvas>() || o.GetComponent<ScrollRect>())
            markStructure(static_cast<int>(i));
        if (const ScrollRect* scroll = o.GetComponent<ScrollRect>(); scroll && scroll->content)
            if (auto it = byObject_.find(scroll->content.Get()); it != byObject_.end())
                markStructure(static_cast<int>(it->second));
        if (o.GetComponent<Image>()) {
            // The image's rectangle, laid around its pivot, is carried into world units. The union
            // of these rectangles is the area in which a saved item has to rest.
            const UiRect r = UiRect::Around(t.sizeDelta(), t.pivot()).Through(world);
            area_.Include(r.min);
            area_.Include(r.max);
        }
        for (const auto& c : o.components())
            for (const FieldInfo& f : c->type().fields) {
                // Any prefab field marks its prefab as something this place can make, whether or
                // not the field is kept. The field may hold one name or a list, so a single value
                // is wrapped in an array to share the loop.
                if (f.asset != AssetKind::Prefab) continue;
                const Json v = f.write(*c, ctx);
                for (const Json& name : v.is_array() ? v : Json::array({v}))
                    if (name.is_string() && !name.get<std::string>().empty())
                        templates_.emplace(name.get<std::string>(), Vec2{1, 1});
            }
    }
    // The policy can name further objects as structure. They get the same protection as cameras
    // and canvases: not switched off and not used up.
    if (policy_.structure)
        for (const GameObject* o : policy_.structure(world))
            if (auto it = byObject_.find(o); o && it != byObject_.end())
                markStructure(static_cast<int>(it->second));
    // A scene that draws no image keeps its empty area, and slack is not added to it. CheckPoses
    // makes the same test and then leaves out the area rule.
    if (area_.min.x <= area_.max.x) {
        area_.min = area_.min - Vec2{kAreaSlack, kAreaSlack};
        area_.max = area_.max + Vec2{kAreaSlack, kAreaSlack};
    }
    if (policy_.loose) {
        const PlaceSavePolicy::Loose loose = policy_.loose(world);
        // The loose area counts just when its parent is a recorded object. Otherwise looseParent_
        // stays -1 and the floor rule does not apply.
        if (auto it = byObject_.find(loose.parent); loose.parent && it != byObject_.end()) {
            looseParent_ = static_cast<int>(it->second);
            looseArea_ = loose.area;
            looseArea_.min = looseArea_.min - Vec2{kLooseSlack, kLooseSlack};
            looseArea_.max = looseArea_.max + Vec2{kLooseSlack, kLooseSlack};
        }
    }
    // Made copies are measured against the scale at their prefab's root. The 1, 1 set when the
    // name was found stays when the prefab cannot be read or gives no numeric scale.
    for (auto& [name, scale] : templates_) {
        const Json* t = world.assets().Json(AssetKind::Prefab, name, nullptr);
        if (!t || !t->is_object() || !t->contains("object") || !(*t)["object"].is_object())
            continue;
        const Json& root = (*t)["object"];
        if (root.contains("scale") && root["scale"].is_array() && root["scale"].size() >= 2 &&
            root["scale"][0].is_number() && root["scale"][1].is_number())
            scale = {root["scale"][0].get<float>(), root["scale"][1].get<float>()};
    }
}

// Gives an empty path for an object Begin did not record, such as one made during play.
std::string PlaceSave::BaselinePathOf(const GameObject* o) const {
    auto it = byObject_.find(o);
    return it == byObject_.end() ? std::string() : entries_[it->second].path;
}

// Null has two causes that callers treat alike: the path is not known, or the object recorded
// under it no longer exists.
GameObject* PlaceSave::ObjectAt(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : entries_[it->second].object.Get();
}

int PlaceSave::EntryAt(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? -1 : static_cast<int>(it->second);
}

// Writes an object's whole present state; taking the difference is left to Collect. The place keys
// appear for items alone, so a moved object that is no item shows no change of place. Baselines
// come from here as well, so whatever is added must give the same value for an unchanged object.
Json PlaceSave::Capture(World& /*world*/, const GameObject& o) const {
    Json j = Json::object();
    if (policy_.keepsPlace && policy_.keepsPlace(o)) {
        const Transform& t = o.transform();
        const Transform* p = t.parent();
        j["parent"] = p ? Json(BaselinePathOf(&p->gameObject())) : Json();
        j["sibling"] = t.GetSiblingIndex();
        j["position"] = Vec(t.localPosition());
        j["rotation"] = Vec(t.localEulerAngles());
        j["scale"] = Vec(t.localScale());
    }
    j["active"] = o.activeSelf();
    SaveDumpContext ctx([this](const GameObject* g) { return BaselinePathOf(g); });
    Json comps = Json::object();
    const auto& list = o.components();
    for (size_t i = 0; i < list.size(); ++i) {
        const Component& c = *list[i];
        Json fields = Json::object();
        // Written for every component although it is no field of the type; ApplyFields and the
        // structure rule look for it under this name.
        fields["enabled"] = c.enabled();
        for (const FieldInfo& f : c.type().fields)
            if (f.kept) fields[f.name] = f.write(c, ctx);
        comps[ComponentKey(o, i)] = std::move(fields);
    }
    j["components"] = std::move(comps);
    return j;
}

// Looks at the parent in the object's previous entry, not at its present parent. An entry without
// a parent path, or with one that was never recorded, answers false. An object waiting to be
// destroyed counts as gone already.
bool PlaceSave::RestedOnSomethingGone(const Json* before, const std::string& path) const {
    if (!before || !before->contains(path)) return false;
    const Json& entry = (*before)[path];
    if (!entry.is_object() || !entry.contains("parent") || !entry["parent"].is_string())
        return false;
    auto it = byPath_.find(entry["parent"].get<std::string>());
    if (it == byPath_.end()) return false;
    const GameObject* parent = entries_[it->second].object.Get();
    return !parent || parent->destroyPending();
}

// Writes just what differs from the baselines, so an untouched object has no entry and a change to
// the scene's data still reaches it. `previous` is the last document for this place and is read
// for objects that are in motion. Any other shape of it counts as no previous save.
Json PlaceSave::Collect(World& world, const Json& previous) const {
    Json objects = Json::object();
    const Json* before = nullptr;
    if (previous.is_object() && previous.contains("objects") && previous["objects"].is_object())
        before = &previous["objects"];
    for (const Entry& e : entries_) {
        GameObject* o = e.object.Get();
        if (!o || o->destroyPending()) {
            // Used up while playing (a brick made into a tool, a log split in two): it stays gone.
            objects[e.path] = Json{{"gone", true}};
            continue;
        }
        // Its last resting entry, unless what it rested on is gone now (a hammer that rested on
        // the log it split): put back there, it would go with it.
        if (policy_.inMotion && policy_.inMotion(*o) && !RestedOnSomethingGone(before, e.path)) {
            // An object caught in motion for the first time has no earlier entry. It is then left
            // out and comes back at the scene's own place.
            if (before && before->contains(e.path)) objects[e.path] = (*before)[e.path];
            continue;
        }
        Json now = Capture(world, *o);
        // Suppose an item was just rescaled: "scale" differs, and the block below then adds the
        // other four place keys. ReadPlace refuses a place that lacks any of them, so writing the
        // one changed key would make the document unreadable.
        Json diff = Json::object();
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (it.key() == "components") continue;
            if (!e.baseline.contains(it.key()) || e.baseline[it.key()] != it.value())
                diff[it.key()] = it.value();
        }
        // A place that is kept travels whole: parent, order and position only mean something
        // together.
        if (diff.contains("parent") || diff.contains("sibling") || diff.contains("position") ||
            diff.contains("rotation") || diff.contains("scale"))
            for (const char* k : kPlaceKeys) diff[k] = now[k];
        Json comps = Json::object();
        const Json& baseComps = e.baseline["components"];
        for (auto it = now["components"].begin(); it != now["components"].end(); ++it) {
            Json fields = Json::object();
            // A component the baseline does not have is written with all its fields, as there is
            // nothing to compare them with.
            const Json* base = baseComps.contains(it.key()) ? &baseComps[it.key()] : nullptr;
            for (auto f = it.value().begin(); f != it.value().end(); ++f)
                if (!base || !base->contains(f.key()) || (*base)[f.key()] != f.value())
                    fields[f.key()] = f.value();
            if (!fields.empty()) comps[it.key()] = std::move(fields);
        }
        if (!comps.empty()) diff["components"] = std::move(comps);
        if (!diff.empty()) objects[e.path] = std::move(diff);
    }
    Json made = Json::array();
    // Only a copy of one of the place's own templates, resting on something of the scene data,
    // has a place to come back to.
    auto keepsMade = [&](const GameObject& o) {
        return !o.prefabName().empty() && templates_.count(o.prefabName()) && !o.destroyPending() &&
               !(policy_.inMotion && policy_.inMotion(o));
    };
    // Goes down through recorded objects alone. The first unrecorded object on a branch is written
    // or passed over as a whole, and its children are not written separately.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        for (Transform* c : o.transform().children()) {
            GameObject& child = c->gameObject();
            if (!byObject_.count(&child)) {
                if (keepsMade(child)) made.push_back(CaptureMade(world, child));
                continue;
            }
            walk(child);
        }
    };
    for (Transform* r : world.roots()) {
        GameObject& root = r->gameObject();
        if (root.persistent()) continue;
        if (byObject_.count(&root))
            walk(root);
        else if (keepsMade(root))
            made.push_back(CaptureMade(world, root));
    }
    Json doc{{"format", kFormat}, {"place", place_}, {"objects", std::move(objects)}};
    if (!made.empty()) doc["made"] = std::move(made);
    // The document is held to the rules Apply will enforce, because there a single broken rule
    // refuses the entire save.
    KeepToRules(world, doc, before);
    return doc;
}

namespace {

void Mix(uint64_t& h, uint64_t v) {
    // One multiply a word (FNV's step on whole words, then a fold): a look that runs every second
    // over every object of a place must be cheap; it only has to tell a change from none.
    h = (h ^ v) * 0x100000001b3ull;
    // A multiplication carries changes upwards only. Folding the high bits down lets them reach
    // the low bits of the next step.
    h ^= h >> 29;
}

void Mix(uint64_t& h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // The cast picks the overload: a bare uint32_t converts equally well to uint64_t and to float,
    // and the call would be ambiguous. The casts on flags and counts elsewhere serve the same end.
    Mix(h, static_cast<uint64_t>(bits));
}

// Takes the exact bits, unlike Vec. A crumb of movement can therefore change the fingerprint while
// the collected document stays the same, which costs a needless collect but loses nothing.
void Mix(uint64_t& h, Vec3 v) {
    Mix(h, v.x);
    Mix(h, v.y);
    Mix(h, v.z);
}

void Mix(uint64_t& h, std::string_view s) {
    // The standard lets std::hash give other values in another run of the program, so a
    // fingerprint is for comparing within one run and not for storing.
    Mix(h, static_cast<uint64_t>(std::hash<std::string_view>{}(s)));
}

void Mix(uint64_t& h, const Json& j) {
    // The type goes in first, so that true, 1 and 1.0 leave different traces. Null adds nothing
    // beyond its type.
    Mix(h, static_cast<uint64_t>(j.type()));
    switch (j.type()) {
        case Json::value_t::object:
            for (auto it = j.begin(); it != j.end(); ++it) {
                Mix(h, std::string_view(it.key()));
                Mix(h, it.value());
            }
            break;
        case Json::value_t::array:
            // The length marks where a list ends, which tells [[1], 2] from [[1, 2]].
            Mix(h, static_cast<uint64_t>(j.size()));
            for (const Json& e : j) Mix(h, e);
            break;
        case Json::value_t::string:
            Mix(h, std::string_view(j.get_ref<const std::string&>()));
            break;
        case Json::value_t::boolean:
            Mix(h, static_cast<uint64_t>(j.get<bool>()));
            break;
        case Json::value_t::number_float: {
            const double d = j.get<double>();
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            Mix(h, bits);
            break;
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            // A negative number wraps round when read as unsigned, but two different numbers of
            // one type still give different words.
            Mix(h, j.get<uint64_t>());
            break;
        default:
            break;
    }
}

}  // namespace

// Mixes in what Capture would write for the object, without building the JSON for the whole of it.
// `place` says whether its position in the tree counts. A kept property added to Capture has to be
// added here too, or a change to it alone would go unnoticed.
void PlaceSave::Print(uint64_t& h, const GameObject& o, bool place, const DumpContext& ctx) const {
    const Transform& t = o.transform();
    Mix(h, static_cast<uint64_t>(o.activeSelf()));
    if (place) {
        // The address stands in for the parent's path. That is enough to notice a new parent
        // within one run and spares a lookup.
        Mix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t.parent())));
        Mix(h, static_cast<uint64_t>(t.GetSiblingIndex()));
        Mix(h, t.localPosition());
        Mix(h, t.localEulerAngles());
        Mix(h, t.localScale());
    }
    const auto& list = o.components();
    // The count comes before the components, so adding or removing one shows.
    Mix(h, static_cast<uint64_t>(list.size()));
    for (const auto& c : list) {
        Mix(h, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&c->type())));
        Mix(h, static_cast<uint64_t>(c->enabled()));
        for (const FieldInfo& f : c->type().fields)
            if (f.kept) Mix(h, f.write(*c, ctx));
    }
}

// Must follow Collect's choices step by step, and be given the same `previous`. If Collect begins
// to write something this does not read, a change there would leave the number as it was. An equal
// number is strong evidence of no change, not proof, since different states can share a hash.
uint64_t PlaceSave::Fingerprint(World& world, const Json& previous) const {
    uint64_t h = 0;
    const Json* before = nullptr;
    if (previous.is_object() && previous.contains("objects") && previous["objects"].is_object())
        before = &previous["objects"];
    SaveDumpContext ctx([this](const GameObject* g) { return BaselinePathOf(g); });
    // Collect's walk, reading the same things.
    for (const Entry& e : entries_) {
        const GameObject* o = e.object.Get();
        // Being there or not is mixed in for each entry, so an object used up since the last look
        // changes the number although nothing else of it is read.
        Mix(h, static_cast<uint64_t>(o != nullptr && !o->destroyPending()));
        if (!o || o->destroyPending()) continue;
        const bool moving = policy_.inMotion && policy_.inMotion(*o);
        Mix(h, static_cast<uint64_t>(moving));
        // Written as it was last: where it is now is not read.
        if (moving && !RestedOnSomethingGone(before, e.path)) continue;
        Print(h, *o, policy_.keepsPlace && policy_.keepsPlace(*o), ctx);
    }
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        for (const Transform* c : o.transform().children()) {
            const GameObject& child = c->gameObject();
            if (byObject_.count(&child)) {
                // Recorded objects were printed in the loop above; here they are just passed
                // through to reach the made things below them.
                walk(child);
                continue;
            }
            if (child.prefabName().empty() || !templates_.count(child.prefabName())) continue;
            const bool moving = policy_.inMotion && policy_.inMotion(child);
            Mix(h, std::string_view(child.prefabName()));
            Mix(h, static_cast<uint64_t>(child.destroyPending()));
            // The flag itself is mixed in, so the number changes when a thing comes to rest, which
            // is when Collect begins to write it.
            Mix(h, static_cast<uint64_t>(moving));
            // A made thing on its way is not written at all.
            if (!moving && !child.destroyPending()) Print(h, child, true, ctx);
        }
    };
    for (const Transform* r : world.roots()) {
        const GameObject& root = r->gameObject();
        if (root.persistent()) continue;
        if (byObject_.count(&root)) {
            walk(root);
        } else if (!root.prefabName().empty() && templates_.count(root.prefabName())) {
            const bool moving = policy_.inMotion && policy_.inMotion(root);
            Mix(h, std::string_view(root.prefabName()));
            Mix(h, static_cast<uint64_t>(root.destroyPending()));
            Mix(h, static_cast<uint64_t>(moving));
            if (!moving && !root.destroyPending()) Print(h, root, true, ctx);
        }
    }
    return h;
}

// Writes the full state and not a difference, because a copy made during play has no baseline.
// ReadMade demands the whole place and the parent key for each made thing.
Json PlaceSave::CaptureMade(World& world, const GameObject& o) const {
    const Transform& t = o.transform();
    Json j = Capture(world, o);
    // A copy keeps its place whatever the policy says of it.
    j["parent"] = t.parent() ? Json(BaselinePathOf(&t.parent()->gameObject())) : Json();
    j["sibling"] = t.GetSiblingIndex();
    j["position"] = Vec(t.localPosition());
    j["rotation"] = Vec(t.localEulerAngles());
    j["scale"] = Vec(t.localScale());
    j["template"] = o.prefabName();
    return j;
}

// Takes out of `doc` what breaks a rule and checks again until nothing does, since one repair can
// uncover another fault: an item put back elsewhere changes the pose of what rests on it. It
// changes the document alone, not the world. `before` holds the previous save's entries, or is
// null.
void PlaceSave::KeepToRules(World& world, Json& doc, const Json* before) const {
    Json& objects = doc["objects"];
    std::unordered_set<std::string> asBefore;
    // Each round settles at least one entry (an entry written as before once, then without its
    // place): the rounds end.
    const size_t rounds =
        2 * (objects.size() + (doc.contains("made") ? doc["made"].size() : 0)) + 2;
    for (size_t round = 0; round < rounds; ++round) {
        // The plan is built afresh in each round because it points into the document, which the
        // repairs below edit.
        Plan plan;
        ApplyReport read;
        if (!Read(world, doc, plan, read)) {
            world.log().Error("Place \"{}\" collected a save it cannot read ({}): nothing kept",
                              place_, read.error);
            objects = Json::object();
            doc.erase("made");
            return;
        }
        // Asks for all faults at once, so that a round can repair many entries.
        const std::vector<Fault> faults = Check(plan, true);
        if (faults.empty()) return;
        std::vector<size_t> madeOut;
        for (const Fault& f : faults) {
            world.log().Trace("Place \"{}\" does not keep {}", place_, f.why);
            if (f.kind == Fault::Kind::Made) {
                madeOut.push_back(f.made);
                continue;
            }
            // One entry can have several faults, and an earlier one may have removed it. Without
            // this test, operator[] would put an empty entry back.
            if (!objects.contains(f.key)) continue;
            Json& entry = objects[f.key];
            if (f.kind == Fault::Kind::Gone) {
                objects.erase(f.key);
                continue;
            }
            if (f.kind == Fault::Kind::Switch) {
                // Both kinds of switch go, whichever was at fault. Without them the object and its
                // components keep the state the scene gives them, and its other saved fields
                // remain.
                entry.erase("active");
                if (entry.contains("components"))
                    for (auto& c : entry["components"]) c.erase("enabled");
            } else {
                const Json* old = before && before->contains(f.key) ? &(*before)[f.key] : nullptr;
                // The previous save's place is tried once for each entry. If the entry is at fault
                // again, insert() reports the key as already there and the place keys are dropped,
                // which leaves the item where the scene has it.
                const bool again = old && old->contains("parent") && asBefore.insert(f.key).second;
                for (const char* k : kPlaceKeys) {
                    if (again)
                        entry[k] = (*old)[k];
                    else
                        entry.erase(k);
                }
            }
            if (entry.empty()) objects.erase(f.key);
        }
        // Highest index first, so that one erase does not shift those still to come: 1, 4, 4
        // becomes 4, 4, 1 and then 4, 1. Sorting also brings doubles together, which std::unique
        // needs.
        std::sort(madeOut.rbegin(), madeOut.rend());
        madeOut.erase(std::unique(madeOut.begin(), madeOut.end()), madeOut.end());
        for (size_t i : madeOut) doc["made"].erase(i);
        if (doc.contains("made") && doc["made"].empty()) doc.erase("made");
    }
    // Reached when the rounds run out. An empty list of objects is still a readable document, so
    // the place then comes back as the scene has it.
    world.log().Error("Place \"{}\" collected a save that breaks its own rules: nothing kept",
                      place_);
    objects = Json::object();
    doc.erase("made");
}

// Expects the scene to stand as Begin found it. When a document is refused, the report carries the
// reason and the world has not been touched. Entries that match nothing are counted as dropped and
// do not cause a refusal.
PlaceSave::ApplyReport PlaceSave::Apply(World& world, const Json& doc) const {
    ApplyReport report;
    Plan plan;
    if (!Read(world, doc, plan, report)) return report;
    // The first fault is enough here: the document is refused whole, not repaired.
    if (std::vector<Fault> faults = Check(plan, false); !faults.empty()) {
        report.error = faults.front().why;
        return report;
    }
    // Moves come before RestoreFields destroys what is gone, so an item saved somewhere else has
    // already left a parent that is about to go.
    SetParentsAndPlaces(plan);
    RestoreFields(world, plan, report);
    MakeAgain(world, plan, report);
    report.ok = true;
    return report;
}

// Separates two kinds of mismatch. A wrong shape, format or place refuses the document; a name the
// scene no longer has is logged, counted and skipped, so older saves survive changes to the scene.
// Nothing in the world is changed.
bool PlaceSave::Read(World& world, const Json& doc, Plan& plan, ApplyReport& report) const {
    auto refuse = [&](std::string why) {
        report.error = std::move(why);
        return false;
    };
    if (!doc.is_object()) return refuse("not a JSON object");
    if (!doc.contains("format") || !doc["format"].is_number_integer() ||
        doc["format"].get<int64_t>() != kFormat)
        return refuse(fmt::format("\"format\" is not {}", kFormat));
    if (!doc.contains("place") || !doc["place"].is_string() ||
        doc["place"].get<std::string>() != place_)
        return refuse(fmt::format("\"place\" is not \"{}\"", place_));
    if (!doc.contains("objects") || !doc["objects"].is_object())
        return refuse("\"objects\" is not an object");
    if (!ReadObjects(world, doc["objects"], plan, report)) return false;
    if (doc.contains("made") && !ReadMade(world, doc["made"], plan, report)) return false;
    return true;
}

bool PlaceSave::ReadObjects(World& world, const Json& objects, Plan& plan,
                            ApplyReport& report) const {
    auto refuse = [&](const std::string& key, const std::string& why) {
        report.error = fmt::format("entry \"{}\": {}", key, why);
        return false;
    };
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (!v.is_object()) {
            report.error = fmt::format("entry \"{}\" is not an object", key);
            return false;
        }
        const int e = EntryAt(key);
        // A true "gone" overrides whatever else the entry holds. A false one is treated as if the
        // key were absent.
        if (v.contains("gone")) {
            if (!v["gone"].is_boolean()) return refuse(key, "\"gone\" is not true or false");
            if (v["gone"].get<bool>()) {
                if (e >= 0) plan.gone.push_back(static_cast<size_t>(e));
                continue;
            }
        }
        if (v.contains("active") && !v["active"].is_boolean())
            return refuse(key, "\"active\" is not true or false");
        if (!ComponentsAreObjects(v))
            return refuse(key, "\"components\" is not an object of objects");
        // Tested after the shape checks above, so a malformed entry refuses the document even when
        // its object is no longer in the scene.
        if (e < 0) {
            world.log().Trace("Saved \"{}\" of place \"{}\" matches nothing: dropped", key, place_);
            ++report.dropped;
            continue;
        }
        // The parent key announces a place: with it the other four must be there, and without it
        // they are ignored.
        if (v.contains("parent")) {
            Plan::Placed p{static_cast<size_t>(e), -1, 0, {}, {}, {}};
            if (!v["parent"].is_null() && !v["parent"].is_string())
                return refuse(key, "\"parent\" is not a path");
            if (!ReadPlace(v, p.sibling, p.position, p.rotation, p.scale))
                return refuse(key, "its place is incomplete or not numbers");
            bool parentKnown = true;
            if (v["parent"].is_string()) {
                p.parent = EntryAt(v["parent"].get<std::string>());
                // A null parent counts as known and goes into the plan with -1, where Check turns
                // it down. A path that matches nothing just costs the entry its place; its fields
                // are still restored.
                parentKnown = p.parent >= 0;
            }
            if (parentKnown) {
                // The index is taken before the push, when the size is the position the new
                // element will get.
                plan.placedAt[p.entry] = plan.placed.size();
                plan.placed.push_back(p);
            } else {
                world.log().Trace(
                    "Saved parent \"{}\" of \"{}\" matches nothing: the scene's place is kept",
                    v["parent"].get<std::string>(), key);
            }
        }
        plan.matched.push_back({static_cast<size_t>(e), &v});
    }
    return true;
}

bool PlaceSave::ReadMade(World& world, const Json& made, Plan& plan, ApplyReport& report) const {
    if (!made.is_array()) {
        report.error = "\"made\" is not a list";
        return false;
    }
    for (size_t i = 0; i < made.size(); ++i) {
        const Json& m = made[i];
        Plan::Made one{&m, i, {}, -1, 0, {}, {}, {}};
        if (!m.is_object() || !m.contains("template") || !m["template"].is_string() ||
            !Assets::IsSafeName(m["template"].get<std::string>())) {
            report.error = "a made thing has no template name";
            return false;
        }
        one.prefab = m["template"].get<std::string>();
        if (!ReadPlace(m, one.sibling, one.position, one.rotation, one.scale) ||
            (m.contains("active") && !m["active"].is_boolean()) || !ComponentsAreObjects(m) ||
            !m.contains("parent") || !(m["parent"].is_null() || m["parent"].is_string())) {
            report.error = fmt::format("made thing \"{}\": its place is incomplete or not numbers",
                                       one.prefab);
            return false;
        }
        // A prefab this place no longer makes is dropped here. CheckPoses can therefore look up
        // its scale with at(), which would throw for an unknown name.
        if (!templates_.count(one.prefab)) {
            world.log().Trace("Saved \"{}\" is not made in place \"{}\": dropped", one.prefab,
                              place_);
            ++report.dropped;
            continue;
        }
        if (m["parent"].is_string()) {
            one.parent = EntryAt(m["parent"].get<std::string>());
            if (one.parent < 0) {
                world.log().Trace("Saved \"{}\" made under \"{}\" has no place any more: dropped",
                                  one.prefab, m["parent"].get<std::string>());
                ++report.dropped;
                continue;
            }
        }
        plan.made.push_back(std::move(one));
    }
    // MakeAgain inserts in this order, lowest sibling first, so a later insertion does not push an
    // earlier one from its index. Being stable, the sort keeps document order among equals.
    std::stable_sort(
        plan.made.begin(), plan.made.end(),
        [](const Plan::Made& a, const Plan::Made& b) { return a.sibling < b.sibling; });
    return true;
}

// With `all` it gathers every fault it can find, for KeepToRules to repair; otherwise it returns
// at the first. It judges the plan against the scene as built and changes nothing.
std::vector<PlaceSave::Fault> PlaceSave::Check(const Plan& plan, bool all) const {
    using Kind = Fault::Kind;
    std::vector<Fault> faults;
    auto fault = [&](Kind kind, size_t e, std::string why) {
        faults.push_back(
            {kind, entries_[e].path, 0, fmt::format("\"{}\": {}", entries_[e].path, why)});
        // The result tells the caller whether to stop: true when one fault is enough.
        return !all;
    };
    for (const auto& [e, v] : plan.matched) {
        const Entry& entry = entries_[e];
        if (!entry.structure) continue;
        // Compared with the baseline, so an object that is off in the scene as built may be saved
        // as off.
        if (v->contains("active") && (*v)["active"] != entry.baseline["active"])
            if (fault(Kind::Switch, e, "the place's structure is never switched off"))
                return faults;
        if (!v->contains("components")) continue;
        const Json& base = entry.baseline["components"];
        for (auto c = (*v)["components"].begin(); c != (*v)["components"].end(); ++c)
            if (c.value().contains("enabled") && base.contains(c.key()) &&
                c.value()["enabled"] != base[c.key()]["enabled"])
                if (fault(
                        Kind::Switch, e,
                        fmt::format("{} of the place's structure is never switched off", c.key())))
                    return faults;
    }
    // Structure is tested as well as mayGo, because an item can have a canvas or camera below it
    // and would take that along.
    for (size_t e : plan.gone)
        if (!entries_[e].mayGo || entries_[e].structure)
            if (fault(Kind::Gone, e, "only items and their parts are used up")) return faults;
    for (const Plan::Placed& p : plan.placed) {
        // The order of these tests matters: the parent is used as an index in the third, so a
        // negative one must be caught in the second.
        const char* why =
            !entries_[p.entry].item ? "only items move"
            : p.parent < 0          ? "an item rests on something of the place"
            : entries_[static_cast<size_t>(p.parent)].holdsNothing
                ? "nothing rests under the camera, a button or the scroll view's frame"
                : nullptr;
        if (why && fault(Kind::Place, p.entry, why)) return faults;
    }
    // A parent inside the object itself would tear the tree.
    bool cycle = false;
    for (const Plan::Placed& p : plan.placed) {
        size_t steps = 0;
        // If A goes under B and B under A, the climb from A meets B and then A again. For C placed
        // under A the climb circles between A and B without meeting C, and there the count of
        // steps ends it.
        for (int a = p.parent; a >= 0; a = plan.ParentOf(entries_, static_cast<size_t>(a)))
            if (static_cast<size_t>(a) == p.entry || ++steps > entries_.size()) {
                cycle = true;
                if (fault(Kind::Place, p.entry, "it would be its own ancestor")) return faults;
                break;
            }
    }
    // worldOf climbs parents by recursion and would not come to an end on a cycle. When all faults
    // are wanted, the poses are looked at in KeepToRules' next round, once the cycle is broken.
    if (!cycle) CheckPoses(plan, all, faults);
    if (!all && !faults.empty()) return faults;
    std::unordered_map<std::string, int> count;
    for (const Plan::Made& m : plan.made)
        if (++count[m.prefab] > kMaxMadePerTemplate) {
            faults.push_back(
                {Kind::Made,
                 {},
                 m.index,
                 fmt::format("more than {} \"{}\" made", kMaxMadePerTemplate, m.prefab)});
            if (!all) return faults;
        }
    return faults;
}

// Where the plan puts each thing, through the tree it will make: inside the scene's drawn area,
// neither vanishing nor huge.
void PlaceSave::CheckPoses(const Plan& plan, bool all, std::vector<Fault>& faults) const {
    using Kind = Fault::Kind;
    // Remembers each entry's world matrix once worked out, since many items share ancestors. The
    // vector is not resized afterwards, so the reference `known` stays valid through the
    // recursion.
    std::vector<std::optional<Affine2>> pose(entries_.size());
    std::function<Affine2(int)> worldOf = [&](int e) -> Affine2 {
        if (e < 0) return {};
        std::optional<Affine2>& known = pose[static_cast<size_t>(e)];
        if (!known) {
            auto it = plan.placedAt.find(static_cast<size_t>(e));
            if (it != plan.placedAt.end()) {
                const Plan::Placed& p = plan.placed[it->second];
                // Moved entries use the saved values and the others their pose as built. An item
                // resting on a moved tray is thus judged where the tray will be.
                known = worldOf(p.parent) * LocalMatrix(p.position, p.rotation, p.scale);
            } else {
                known = worldOf(entries_[static_cast<size_t>(e)].parent) *
                        entries_[static_cast<size_t>(e)].local;
            }
        }
        return *known;
    };
    const bool areaKnown = area_.min.x <= area_.max.x;
    // Returns the reason a pose is refused, or null. `m` is the world matrix to come and `scale`
    // the saved local scale; the two bases are what they are measured against.
    auto placeFault = [&](const Affine2& m, int parent, Vec3 scale, Vec2 baseLocal, Vec2 baseWorld,
                          bool made) -> const char* {
        if (areaKnown && !area_.Contains({m.tx, m.ty})) return "it would rest outside the scene";
        // The test for parent >= 0 matters when no loose parent is known: looseParent_ is then -1
        // and would equal a missing parent.
        if (parent == looseParent_ && parent >= 0 && !looseArea_.Contains({m.tx, m.ty}))
            return "it would lie loose outside the floor";
        if (!SameSign(scale.x, baseLocal.x) || !SameSign(scale.y, baseLocal.y))
            return "it would be turned inside out or shrunk to nothing";
        // A placed item is judged by its size in the world: scale 0.5 under a parent of scale 2
        // still counts as 1. A made thing has no world size from the scene, so its own scale is
        // held against its template's.
        const Vec2 s = made ? Vec2{std::fabs(scale.x), std::fabs(scale.y)} : ScaleOf(m);
        if (!ScaleNear(s.x, std::fabs(baseWorld.x)) || !ScaleNear(s.y, std::fabs(baseWorld.y)))
            return "it would be far larger or smaller than the place has it";
        return nullptr;
    };
    for (const Plan::Placed& p : plan.placed) {
        const Entry& e = entries_[p.entry];
        if (const char* why = placeFault(worldOf(static_cast<int>(p.entry)), p.parent, p.scale,
                                         e.localScale, e.worldScale, false)) {
            faults.push_back({Kind::Place, e.path, 0, fmt::format("\"{}\": {}", e.path, why)});
            if (!all) return;
        }
    }
    for (const Plan::Made& m : plan.made) {
        const char* why = nullptr;
        // A made thing without a parent is refused first, so the index and the pose below are
        // worked out for a real entry.
        if (m.parent < 0)
            why = "a made thing rests on something of the place";
        else if (entries_[static_cast<size_t>(m.parent)].holdsNothing)
            why = "nothing rests under the camera, a button or the scroll view's frame";
        else {
            const Vec2 t = templates_.at(m.prefab);
            why = placeFault(worldOf(m.parent) * LocalMatrix(m.position, m.rotation, m.scale),
                             m.parent, m.scale, t, t, true);
        }
        if (why) {
            faults.push_back(
                {Kind::Made, {}, m.index, fmt::format("made thing \"{}\": {}", m.prefab, why)});
            if (!all) return;
        }
    }
}

void PlaceSave::SetParentsAndPlaces(const Plan& plan) const {
    // Parents nearest the top of the tree they make first: an object never goes under something
    // that is still inside it, part-way through.
    std::vector<std::pair<size_t, const Plan::Placed*>> byDepth;
    // Suppose B lies in A in the scene, and the save wants A in B and B in the root C. B gets
    // depth 1 and A depth 2, so B leaves A before A goes under it. The climb ends because Check
    // has ruled out cycles.
    for (const Plan::Placed& p : plan.placed) {
        size_t depth = 0;
        for (int a = p.parent; a >= 0; a = plan.ParentOf(entries_, static_cast<size_t>(a))) ++depth;
        byDepth.push_back({depth, &p});
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, p] : byDepth) {
        GameObject* o = entries_[p->entry].object.Get();
        GameObject* parent =
            p->parent >= 0 ? entries_[static_cast<size_t>(p->parent)].object.Get() : nullptr;
        // What this leaves in the local values does not matter, as the second loop writes
        // position, rotation and scale for each placed object.
        if (o && parent) o->transform().SetParent(&parent->transform(), false);
    }
    // Then order: lowest sibling index first, so that each lands where it was.
    std::vector<const Plan::Placed*> byOrder;
    for (const Plan::Placed& p : plan.placed) byOrder.push_back(&p);
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [](const auto* a, const auto* b) { return a->sibling < b->sibling; });
    for (const Plan::Placed* p : byOrder) {
        GameObject* o = entries_[p->entry].object.Get();
        if (!o) continue;
        Transform& t = o->transform();
        // Runs after all parents are set, because an index means something just among the final
        // siblings. Setting 3 before 1 would let the later insertion shift the earlier one.
        t.SetSiblingIndex(p->sibling);
        t.SetLocalPosition(p->position);
        t.SetLocalEulerAngles(p->rotation);
        t.SetLocalScale(p->scale);
    }
}

// Restores fields before the active flag, so an object is switched on or off with its saved values
// already in it. Objects that no longer exist are skipped without being counted.
void PlaceSave::RestoreFields(World& world, const Plan& plan, ApplyReport& report) const {
    RestoreContext ctx([this](const std::string& path) { return ObjectAt(path); });
    for (const auto& [e, v] : plan.matched) {
        GameObject* o = entries_[e].object.Get();
        if (!o) continue;
        if (v->contains("components")) ApplyFields(world, *o, (*v)["components"], ctx);
        if (v->contains("active")) o->SetActive((*v)["active"].get<bool>());
        ++report.applied;
    }
    // Destroyed last, when the saved references to these objects have been resolved through
    // ObjectAt. An entry already gone counts as applied too.
    for (size_t e : plan.gone) {
        if (GameObject* o = entries_[e].object.Get()) world.Destroy(*o);
        ++report.applied;
    }
}

// Things made while playing come back as new copies of their templates.
void PlaceSave::MakeAgain(World& world, const Plan& plan, ApplyReport& report) const {
    RestoreContext ctx([this](const std::string& path) { return ObjectAt(path); });
    for (const Plan::Made& m : plan.made) {
        GameObject* parent =
            m.parent >= 0 ? entries_[static_cast<size_t>(m.parent)].object.Get() : nullptr;
        // A copy whose parent no longer exists, or whose prefab cannot be instantiated, is left
        // out and not counted in the report.
        if (!parent) continue;
        GameObject* o = world.Instantiate(PrefabRef{m.prefab}, &parent->transform());
        if (!o) continue;
        Transform& t = o->transform();
        t.SetSiblingIndex(m.sibling);
        t.SetLocalPosition(m.position);
        t.SetLocalEulerAngles(m.rotation);
        t.SetLocalScale(m.scale);
        // The copy starts with its template's values, and the saved ones are laid over them. The
        // active flag comes last here too.
        if (m.json->contains("components")) ApplyFields(world, *o, (*m.json)["components"], ctx);
        if (m.json->contains("active")) o->SetActive((*m.json)["active"].get<bool>());
        ++report.made;
    }
}

// Walks the live components and looks each up in the save, so a saved component the object no
// longer has is passed over without a word. One field that cannot be used is logged and does not
// stop the others.
void PlaceSave::ApplyFields(World& world, GameObject& o, const Json& components,
                            LoadContext& loadContext) const {
    // Holds because both callers pass a RestoreContext. The cast gives access to `error`, which
    // the reads below report through.
    auto& ctx = static_cast<RestoreContext&>(loadContext);
    const auto& list = o.components();
    for (size_t i = 0; i < list.size(); ++i) {
        std::string key = ComponentKey(o, i);
        if (!components.contains(key)) continue;
        Component& c = *list[i];
        const Json& fields = components[key];
        for (auto f = fields.begin(); f != fields.end(); ++f) {
            if (f.key() == "enabled") {
                if (f.value().is_boolean()) c.SetEnabled(f.value().get<bool>());
                continue;
            }
            const FieldInfo* info = c.type().FindField(f.key());
            // Asks again whether the field is kept, so a save written when it was does not
            // overwrite a value that now belongs to the scene.
            if (!info || !info->kept) {
                world.log().Trace("Saved field {}.{} of \"{}\" is not kept any more: dropped", key,
                                  f.key(), o.name());
                continue;
            }
            // Fail keeps the first message it gets, so without this a field would be logged with
            // the reason of an earlier one.
            ctx.error.clear();
            ctx.fieldPath = f.key();
            if (!info->read(c, f.value(), ctx))
                world.log().Trace("Saved field {}.{} of \"{}\" not used: {}", key, f.key(),
                                  o.name(), ctx.error);
        }
    }
}

}  // namespace clover
