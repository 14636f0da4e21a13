#include "engine/save/PlaceSave.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/World.h"

namespace clover {

namespace {

// Positions are compared and written to a thousandth of a canvas unit: physics leaves crumbs
// below that on items that have not moved.
Json Vec(Vec3 v) {
    auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
    return Json::array({r(v.x), r(v.y), r(v.z)});
}

bool ReadVec(const Json& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const Json& e : j)
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
    v = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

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

class RestoreContext : public LoadContext {
  public:
    explicit RestoreContext(std::function<GameObject*(const std::string&)> find)
        : find_(std::move(find)) {}
    bool Fail(const std::string& message) override {
        if (error.empty()) error = message;
        return false;
    }
    bool DeferObjectRef(const nlohmann::json& value,
                        std::function<bool(GameObject*, LoadContext&)> assign) override {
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

void Walk(GameObject& o, const std::function<void(GameObject&)>& f) {
    f(o);
    for (Transform* c : o.transform().children()) Walk(c->gameObject(), f);
}

}  // namespace

void PlaceSave::Clear() {
    place_.clear();
    entries_.clear();
    byPath_.clear();
    byObject_.clear();
}

void PlaceSave::Begin(World& world) {
    Clear();
    place_ = world.sceneName();
    std::vector<GameObject*> objects;
    for (Transform* r : world.roots())
        if (!r->gameObject().persistent())
            Walk(r->gameObject(), [&](GameObject& o) { objects.push_back(&o); });
    for (GameObject* o : objects) {
        std::string path = world.PathOf(o);
        // Siblings of one name: the later ones are told apart by their rank.
        if (byPath_.count(path)) {
            int n = 1;
            while (byPath_.count(fmt::format("{}~{}", path, n))) ++n;
            path = fmt::format("{}~{}", path, n);
        }
        byPath_[path] = entries_.size();
        byObject_[o] = entries_.size();
        entries_.push_back({Ref<GameObject>(o), path, Json()});
    }
    for (Entry& e : entries_) e.baseline = Capture(world, *e.object.Get());
}

std::string PlaceSave::BaselinePathOf(const GameObject* o) const {
    auto it = byObject_.find(o);
    return it == byObject_.end() ? std::string() : entries_[it->second].path;
}

GameObject* PlaceSave::ObjectAt(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : entries_[it->second].object.Get();
}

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
        fields["enabled"] = c.enabled();
        for (const FieldInfo& f : c.type().fields)
            if (f.kept) fields[f.name] = f.write(c, ctx);
        comps[ComponentKey(o, i)] = std::move(fields);
    }
    j["components"] = std::move(comps);
    return j;
}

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
            if (before && before->contains(e.path)) objects[e.path] = (*before)[e.path];
            continue;
        }
        Json now = Capture(world, *o);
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
            for (const char* k : {"parent", "sibling", "position", "rotation", "scale"})
                diff[k] = now[k];
        Json comps = Json::object();
        const Json& baseComps = e.baseline["components"];
        for (auto it = now["components"].begin(); it != now["components"].end(); ++it) {
            Json fields = Json::object();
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
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        for (Transform* c : o.transform().children()) {
            GameObject& child = c->gameObject();
            bool fromScene = byObject_.count(&child) > 0;
            if (!fromScene) {
                // Only a copy resting on something of the scene data has a place to come back to.
                if (!child.prefabName().empty() && !child.destroyPending() &&
                    !(policy_.inMotion && policy_.inMotion(child)))
                    made.push_back(CaptureMade(world, child));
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
        else if (!root.prefabName().empty() && !root.destroyPending() &&
                 !(policy_.inMotion && policy_.inMotion(root)))
            made.push_back(CaptureMade(world, root));
    }
    Json doc{{"format", kFormat}, {"place", place_}, {"objects", std::move(objects)}};
    if (!made.empty()) doc["made"] = std::move(made);
    return doc;
}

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

PlaceSave::ApplyReport PlaceSave::Apply(World& world, const Json& doc) const {
    ApplyReport report;
    auto refuse = [&](std::string why) {
        report.error = std::move(why);
        return report;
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

    // Check every entry's shape before changing anything.
    struct Placed {
        GameObject* object;
        GameObject* parent;
        int sibling;
        Vec3 position, rotation, scale;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<GameObject*, const Json*>> matched;
    std::vector<GameObject*> gone;
    for (auto it = doc["objects"].begin(); it != doc["objects"].end(); ++it) {
        const Json& v = it.value();
        if (!v.is_object()) return refuse(fmt::format("entry \"{}\" is not an object", it.key()));
        if (v.contains("gone")) {
            if (!v["gone"].is_boolean())
                return refuse(fmt::format("entry \"{}\": \"gone\" is not true or false", it.key()));
            if (v["gone"].get<bool>()) {
                if (GameObject* o = ObjectAt(it.key())) gone.push_back(o);
                continue;
            }
        }
        if (v.contains("active") && !v["active"].is_boolean())
            return refuse(fmt::format("entry \"{}\": \"active\" is not true or false", it.key()));
        if (v.contains("components") && !v["components"].is_object())
            return refuse(fmt::format("entry \"{}\": \"components\" is not an object", it.key()));
        if (v.contains("components"))
            for (const Json& c : v["components"])
                if (!c.is_object())
                    return refuse(
                        fmt::format("entry \"{}\": a component is not an object", it.key()));
        GameObject* o = ObjectAt(it.key());
        if (!o) {
            world.log().Trace("Saved \"{}\" of place \"{}\" matches nothing: dropped", it.key(),
                              place_);
            ++report.dropped;
            continue;
        }
        if (v.contains("parent")) {
            Placed p{o, nullptr, 0, {}, {}, {}};
            if (!v["parent"].is_null() && !v["parent"].is_string())
                return refuse(fmt::format("entry \"{}\": \"parent\" is not a path", it.key()));
            if (!v.contains("sibling") || !v["sibling"].is_number_integer() ||
                v["sibling"].get<int64_t>() < 0 || v["sibling"].get<int64_t>() > 1000000 ||
                !v.contains("position") || !ReadVec(v["position"], p.position) ||
                !v.contains("rotation") || !ReadVec(v["rotation"], p.rotation) ||
                !v.contains("scale") || !ReadVec(v["scale"], p.scale))
                return refuse(
                    fmt::format("entry \"{}\": its place is incomplete or not numbers", it.key()));
            p.sibling = static_cast<int>(v["sibling"].get<int64_t>());
            bool parentKnown = true;
            if (v["parent"].is_string()) {
                p.parent = ObjectAt(v["parent"].get<std::string>());
                parentKnown = p.parent != nullptr;
            }
            if (parentKnown)
                placed.push_back(p);
            else {
                world.log().Trace(
                    "Saved parent \"{}\" of \"{}\" matches nothing: the scene's place is kept",
                    v["parent"].get<std::string>(), it.key());
            }
        }
        matched.push_back({o, &v});
    }

    // Things made while playing: {"template", "parent", "sibling", "position", "rotation", "scale",
    // "active", "components"}.
    std::vector<Made> made;
    if (doc.contains("made")) {
        if (!doc["made"].is_array()) return refuse("\"made\" is not a list");
        for (const Json& m : doc["made"]) {
            Made one{};
            one.entry = &m;
            if (!m.is_object() || !m.contains("template") || !m["template"].is_string() ||
                !Assets::IsSafeName(m["template"].get<std::string>()))
                return refuse("a made thing has no template name");
            one.prefab = m["template"].get<std::string>();
            if (!m.contains("sibling") || !m["sibling"].is_number_integer() ||
                m["sibling"].get<int64_t>() < 0 || m["sibling"].get<int64_t>() > 1000000 ||
                !m.contains("position") || !ReadVec(m["position"], one.position) ||
                !m.contains("rotation") || !ReadVec(m["rotation"], one.rotation) ||
                !m.contains("scale") || !ReadVec(m["scale"], one.scale) ||
                (m.contains("active") && !m["active"].is_boolean()) ||
                (m.contains("components") && !m["components"].is_object()) ||
                !m.contains("parent") || !(m["parent"].is_null() || m["parent"].is_string()))
                return refuse(fmt::format(
                    "made thing \"{}\": its place is incomplete or not numbers", one.prefab));
            if (m.contains("components"))
                for (const Json& c : m["components"])
                    if (!c.is_object())
                        return refuse(fmt::format("made thing \"{}\": a component is not an object",
                                                  one.prefab));
            one.sibling = static_cast<int>(m["sibling"].get<int64_t>());
            if (m["parent"].is_string()) {
                one.parent = ObjectAt(m["parent"].get<std::string>());
                if (!one.parent) {
                    world.log().Trace(
                        "Saved \"{}\" made under \"{}\" has no place any more: dropped", one.prefab,
                        m["parent"].get<std::string>());
                    ++report.dropped;
                    continue;
                }
            }
            made.push_back(one);
        }
        std::stable_sort(made.begin(), made.end(),
                         [](const Made& a, const Made& b) { return a.sibling < b.sibling; });
    }

    // A parent inside the object itself would tear the tree: a damaged save. The chain goes through
    // the saved parents where there are some and the present ones elsewhere.
    std::unordered_map<const GameObject*, GameObject*> savedParent;
    for (const Placed& p : placed) savedParent[p.object] = p.parent;
    auto parentOf = [&](GameObject* g) -> GameObject* {
        if (auto it = savedParent.find(g); it != savedParent.end()) return it->second;
        Transform* t = g->transform().parent();
        return t ? &t->gameObject() : nullptr;
    };
    for (const Placed& p : placed) {
        size_t steps = 0;
        for (GameObject* a = p.parent; a; a = parentOf(a))
            if (a == p.object || ++steps > entries_.size())
                return refuse(fmt::format("entry \"{}\" would be its own ancestor",
                                          BaselinePathOf(p.object)));
    }

    // Parents first, then order: lowest sibling index first, so that each lands where it was.
    for (const Placed& p : placed)
        p.object->transform().SetParent(p.parent ? &p.parent->transform() : nullptr, false);
    std::vector<Placed> byOrder = placed;
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [](const Placed& a, const Placed& b) { return a.sibling < b.sibling; });
    for (const Placed& p : byOrder) {
        Transform& t = p.object->transform();
        t.SetSiblingIndex(p.sibling);
        t.SetLocalPosition(p.position);
        t.SetLocalEulerAngles(p.rotation);
        t.SetLocalScale(p.scale);
    }

    RestoreContext ctx([this](const std::string& path) { return ObjectAt(path); });
    for (auto& [o, v] : matched) {
        if (v->contains("components")) ApplyFields(world, *o, (*v)["components"], ctx);
        if (v->contains("active")) o->SetActive((*v)["active"].get<bool>());
        ++report.applied;
    }
    for (GameObject* o : gone) {
        world.Destroy(*o);
        ++report.applied;
    }
    // Things made while playing come back as new copies of their templates.
    for (const Made& m : made) {
        GameObject* o =
            world.Instantiate(PrefabRef{m.prefab}, m.parent ? &m.parent->transform() : nullptr);
        if (!o) continue;
        Transform& t = o->transform();
        t.SetSiblingIndex(m.sibling);
        t.SetLocalPosition(m.position);
        t.SetLocalEulerAngles(m.rotation);
        t.SetLocalScale(m.scale);
        if (m.entry->contains("components")) ApplyFields(world, *o, (*m.entry)["components"], ctx);
        if (m.entry->contains("active")) o->SetActive((*m.entry)["active"].get<bool>());
        ++report.made;
    }
    report.ok = true;
    return report;
}

void PlaceSave::ApplyFields(World& world, GameObject& o, const Json& components,
                            LoadContext& loadContext) const {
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
            if (!info || !info->kept) {
                world.log().Trace("Saved field {}.{} of \"{}\" is not kept any more: dropped", key,
                                  f.key(), o.name());
                continue;
            }
            ctx.error.clear();
            ctx.fieldPath = f.key();
            if (!info->read(c, f.value(), ctx))
                world.log().Trace("Saved field {}.{} of \"{}\" not used: {}", key, f.key(),
                                  o.name(), ctx.error);
        }
    }
}

}  // namespace clover
