/*
 * Turns scene or template JSON into detached object trees in two passes. The first creates objects
 * recursively, expands templates in place and queues each object reference; the second resolves
 * the queue, after which the world's load checks see the finished objects. Any fault ends the
 * work: Fail keeps the first message, built from the current file, object, component and field,
 * and everything in created_ is discarded. Build does not reset this state, so a loader instance
 * serves one Build.
 */
#include "engine/core/SceneLoader.h"

#include <fmt/format.h>

namespace clover {

// Passed to the code that reads field values, so that it can report faults, queue references and
// check assets without knowing the loader. It is tied to one Scope, so a reference is looked up in
// the file that wrote it.
class SceneLoader::Context : public LoadContext {
  public:
    Context(SceneLoader& l, Scope& scope) : loader_(l), scope_(scope) {}

    bool Fail(const std::string& message) override {
        // The reader works on the context's own fieldPath, so it is copied over before the message
        // is built.
        loader_.fieldPath_ = fieldPath;
        return loader_.Fail(message);
    }
    bool DeferObjectRef(const Json& value,
                        std::function<bool(GameObject*, LoadContext&)> assign) override {
        if (!value.is_null() && !value.is_string())
            return Fail("expected an object reference (a path or \"#id\"), got " +
                        JsonTypeName(value));
        // True here means accepted, not resolved. Object path, component and field are stored with
        // the reference because the loader will have moved on by the time it is resolved. The
        // Scope pointer stays valid because scopes_ is a deque that only grows at its end.
        loader_.pending_.push_back({&scope_, value, std::move(assign), loader_.objectPath_,
                                    loader_.component_, fieldPath});
        return true;
    }
    bool CheckAsset(AssetKind kind, const std::string& name) override {
        std::string error;
        if (loader_.world_.assets().Resolve(kind, name, &error)) return true;
        return Fail(error);
    }

  private:
    SceneLoader& loader_;
    Scope& scope_;
};

// Always returns false, so callers can return its result directly. Only the first fault is kept,
// since later ones may just follow from it. With file "Menu.json", object path "Canvas/Apple", no
// component and field "size", the message starts: Menu.json: object "Canvas/Apple", field "size".
bool SceneLoader::Fail(const std::string& message) {
    if (!error_.empty()) return false;
    std::string where = file_;
    if (!objectPath_.empty()) where += fmt::format(": object \"{}\"", objectPath_);
    if (!component_.empty()) where += fmt::format(", component {}", component_);
    if (!fieldPath_.empty()) where += fmt::format(", field \"{}\"", fieldPath_);
    error_ = where + ": " + message;
    return false;
}

LoadResult SceneLoader::Build(const Json& data, const std::string& fileName, Kind kind) {
    LoadResult result;
    std::string what;
    // A conversion the reading code forgot to check is still a refusal naming where it happened.
    if (!GuardJson(
            [&] {
                result = BuildGuarded(data, fileName, kind);
                return true;
            },
            what)) {
        Fail(what);
        // Objects enter created_ before their children, so walking backwards discards children
        // first. The Ref gives null for an object that is already gone, and that one is skipped.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (GameObject* o = it->Get()) world_.Discard({o});
        result = {false, error_, {}};
    }
    return result;
}

LoadResult SceneLoader::BuildGuarded(const Json& data, const std::string& fileName, Kind kind) {
    file_ = fileName;
    LoadResult result;
    // Scope 0 is the file itself; each template use adds another. References into the deque
    // survive those additions, so scope can be held throughout.
    scopes_.push_back({fileName, {}, {}});
    Scope& scope = scopes_.back();
    bool ok = true;
    if (!data.is_object()) {
        ok = Fail("expected a JSON object at the top");
    } else {
        const char* listKey = kind == Kind::Scene ? "objects" : "object";
        for (auto it = data.begin(); ok && it != data.end(); ++it)
            if (it.key() != listKey && it.key() != "name")
                ok = Fail(fmt::format("unknown top-level field \"{}\"", it.key()));
        if (ok && !data.contains(listKey)) ok = Fail(fmt::format("missing \"{}\"", listKey));
        if (ok) {
            const Json& list = data[listKey];
            if (kind == Kind::Template) {
                if (!list.is_object()) {
                    ok = Fail("\"object\" must be one object");
                } else if (GameObject* o = BuildObject(list, scope, nullptr, "", 0, 0)) {
                    scope.roots.push_back(o);
                } else {
                    ok = false;
                }
            } else if (!list.is_array()) {
                ok = Fail("\"objects\" must be an array");
            } else {
                for (const Json& oj : list) {
                    GameObject* o = BuildObject(oj, scope, nullptr, "", 0, 0);
                    if (!o) {
                        ok = false;
                        break;
                    }
                    // Roots are listed only once fully built, so a path lookup during the first
                    // pass would miss the root under construction. This is one reason references
                    // wait for the second pass.
                    scope.roots.push_back(o);
                }
            }
        }
    }
    // References, now that every object exists.
    for (size_t i = 0; ok && i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        // Puts back the position where the reference was written, so a fault here names that field
        // and not the last object built.
        objectPath_ = p.objectPath;
        component_ = p.component;
        fieldPath_ = p.field;
        file_ = p.scope->file;
        GameObject* target = nullptr;
        // A JSON null skips the lookup and reaches assign as a null target; a string that finds
        // nothing is a fault.
        if (!p.value.is_null()) {
            std::string ref = p.value.get<std::string>();
            target = Resolve(*p.scope, ref);
            if (!target) {
                ok = Fail(fmt::format("reference \"{}\" names no object", ref));
                break;
            }
        }
        Context ctx(*this, *p.scope);
        ctx.fieldPath = p.field;
        if (!p.assign(target, ctx)) ok = false;
    }
    // The checks the world asks for, on every object of the file once it is whole.
    for (size_t i = 0; ok && i < created_.size() && !world_.loadChecks().empty(); ++i) {
        const GameObject* o = created_[i].Get();
        if (!o) continue;
        for (const World::LoadCheck& check : world_.loadChecks()) {
            std::optional<LoadRefusal> refusal = check(*o);
            if (!refusal) continue;
            // Objects that came from a template are also reported under the file being built, with
            // the path from its root. Climbing the parents puts each name in front: "Apple", then
            // "Items/Apple", then "Canvas/Items/Apple".
            file_ = fileName;
            objectPath_.clear();
            for (const Transform* t = &o->transform(); t; t = t->parent())
                objectPath_ = objectPath_.empty() ? t->gameObject().name()
                                                  : t->gameObject().name() + "/" + objectPath_;
            component_ = refusal->component;
            fieldPath_ = refusal->field;
            ok = Fail(refusal->message);
            break;
        }
    }
    // Checking error_ as well catches a reader that called Fail but still returned true. The
    // reverse, a false without any message, gets the general text below.
    if (!ok || !error_.empty()) {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            if (GameObject* o = it->Get()) world_.Discard({o});
        result.ok = false;
        result.error = error_.empty() ? fileName + ": load failed" : error_;
        return result;
    }
    result.ok = true;
    result.roots = scope.roots;
    return result;
}

// "#id" is looked up in the scope's ids. For a path such as "Canvas/Items/Apple", a root must be
// named "Canvas" and "Items/Apple" is then searched below it. If roots share a name, one that
// lacks the rest of the path is passed over for the next; a bare name gives the first such root.
GameObject* SceneLoader::Resolve(const Scope& scope, const std::string& ref) const {
    if (!ref.empty() && ref[0] == '#') {
        auto it = scope.ids.find(ref.substr(1));
        return it == scope.ids.end() ? nullptr : it->second;
    }
    size_t slash = ref.find('/');
    std::string first = ref.substr(0, slash);
    for (GameObject* r : scope.roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().Find(ref.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* SceneLoader::BuildTemplate(const std::string& name, int depth, int level) {
    // The first template placed by a scene object has depth 0 and each one inside adds 1, so
    // depths 0 to 16 pass and 17 is refused. This ends the recursion of a template that contains
    // itself.
    if (depth > kMaxTemplateDepth) {
        Fail(fmt::format("template \"{}\" nests too deeply (does it contain itself?)", name));
        return nullptr;
    }
    std::string err;
    const Json* data = world_.assets().Json(AssetKind::Prefab, name, &err);
    if (!data) {
        Fail(err);
        return nullptr;
    }
    if (!data->is_object() || !data->contains("object") || !(*data)["object"].is_object()) {
        Fail(fmt::format("template \"{}\" must be {{\"object\": {{...}}}}", name));
        return nullptr;
    }
    // The template's own references resolve inside the template.
    std::string savedFile = file_, savedPath = objectPath_, savedComp = component_;
    // Each use of a template gets a fresh scope, so two instances of it in one file can hold the
    // same ids without a clash.
    scopes_.push_back({name + ".json", {}, {}});
    Scope& scope = scopes_.back();
    file_ = scope.file;
    objectPath_.clear();
    component_.clear();
    // The template's root takes the place of the object that names it, so level is passed on
    // unchanged while depth grows. It has no parent yet; the calling BuildObject links it.
    GameObject* o = BuildObject((*data)["object"], scope, nullptr, "", depth + 1, level);
    if (o) scope.roots.push_back(o);
    if (error_.empty()) {
        file_ = savedFile;
        objectPath_ = savedPath;
        component_ = savedComp;
    }
    return o;
}

// Applies only the keys that are present, so a template instance keeps the template's values for
// the others. Keys not handled here are passed over, since BuildObject has already refused unknown
// ones.
bool SceneLoader::ApplyTransform(const Json& j, GameObject& o, Scope& scope) {
    Transform& t = o.transform();
    Context ctx(*this, scope);
    auto num = [](const Json& v) { return v.is_number(); };
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        fieldPath_ = k;
        ctx.fieldPath = k;
        std::string why;
        if (k == "position") {
            Vec3 p = t.localPosition();
            if (!Codec<Vec3>::Read(v, p, ctx)) return false;
            t.SetLocalPosition(p);
        } else if (k == "rotation") {
            Vec3 e = t.localEulerAngles();
            // A single number turns about z only: 90 sets z to 90 and leaves x and y as they were.
            // The array form replaces all three angles.
            if (num(v)) {
                if (!JsonToFloat(v, e.z, &why)) return Fail(why);
            } else {
                float f[3] = {0, 0, 0};
                if (!ReadFloats(v, f, 3, 3, ctx)) return false;
                e = {f[0], f[1], f[2]};
            }
            t.SetLocalEulerAngles(e);
        } else if (k == "scale") {
            Vec3 s = t.localScale();
            // A single number scales evenly, so 2 gives (2, 2, 2). The array form starts from the
            // current scale, so a component that ReadFloats does not write keeps its value.
            if (num(v)) {
                float f = 0;
                if (!JsonToFloat(v, f, &why)) return Fail(why);
                s = {f, f, f};
            } else {
                float f[3] = {s.x, s.y, s.z};
                if (!ReadFloats(v, f, 2, 3, ctx)) return false;
                s = {f[0], f[1], f[2]};
            }
            t.SetLocalScale(s);
        } else if (k == "size") {
            Vec2 s;
            if (!Codec<Vec2>::Read(v, s, ctx)) return false;
            t.SetSizeDelta(s);
        } else if (k == "pivot") {
            Vec2 p;
            if (!Codec<Vec2>::Read(v, p, ctx)) return false;
            t.SetPivot(p);
        }
    }
    // Cleared so that a later fault in the same object does not name a transform field.
    fieldPath_.clear();
    return true;
}

bool SceneLoader::ApplyComponents(const Json& list, GameObject& o, bool overrideExisting,
                                  Scope& scope) {
    if (!list.is_array()) return Fail("\"components\" must be an array");
    Context ctx(*this, scope);
    for (const Json& cj : list) {
        component_.clear();
        fieldPath_.clear();
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            return Fail("each component needs a \"type\"");
        std::string typeName = cj["type"].get<std::string>();
        component_ = typeName;
        const TypeInfo* type = world_.types().Find(typeName);
        if (!type) return Fail("unknown component type");
        Component* c = nullptr;
        // On a template instance an entry edits the first component of exactly this type, and
        // fields it does not mention keep the template's values. If there is none, a new one is
        // added. On a plain object each entry makes a new component, so a type may occur twice.
        if (overrideExisting)
            for (auto& existing : o.components())
                if (&existing->type() == type) {
                    c = existing.get();
                    break;
                }
        if (!c) c = world_.NewComponent(o, *type);
        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type") continue;
            fieldPath_ = k;
            ctx.fieldPath = k;
            if (k == "enabled") {
                if (!it->is_boolean()) return Fail("expected true or false");
                c->SetEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = type->FindField(k);
            if (!f) return Fail("unknown field");
            // A reference field only queues its target here; the component receives it in the
            // second pass.
            if (!f->read(*c, *it, ctx)) return false;
        }
    }
    component_.clear();
    fieldPath_.clear();
    return true;
}

// Builds one object and, recursively, its children. It returns null after a fault and leaves the
// half-built object in created_ for the caller of the whole build to discard. Overrides are
// applied after the template is complete, so the instance's values win.
GameObject* SceneLoader::BuildObject(const Json& j, Scope& scope, GameObject* parent,
                                     const std::string& parentPath, int depth, int level) {
    if (!error_.empty()) return nullptr;
    // Roots have level 0, so levels 0 to 99 are accepted and 100 is refused. The parent's path is
    // reported because this object's name has not been read yet.
    if (level >= kMaxObjectDepth) {
        objectPath_ = parentPath;
        Fail(fmt::format("objects nest more than {} deep", kMaxObjectDepth));
        return nullptr;
    }
    if (!j.is_object()) {
        Fail("each object must be a JSON object");
        return nullptr;
    }
    if (!j.contains("name") || !j["name"].is_string()) {
        objectPath_ = parentPath.empty() ? "?" : parentPath + "/?";
        Fail("object without a \"name\"");
        return nullptr;
    }
    std::string name = j["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    objectPath_ = path;
    component_.clear();
    fieldPath_.clear();
    static const char* known[] = {"name",     "id",         "tag",     "layer", "active",
                                  "position", "rotation",   "scale",   "size",  "pivot",
                                  "prefab",   "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) {
            Fail(fmt::format("unknown object field \"{}\"", it.key()));
            return nullptr;
        }
    }

    GameObject* o = nullptr;
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) {
            Fail("\"prefab\" must be a template name");
            return nullptr;
        }
        o = BuildTemplate(j["prefab"].get<std::string>(), depth, level);
        if (!o) return nullptr;
        objectPath_ = path;
        o->SetName(name);
    } else {
        o = &world_.NewDetachedObject(name);
        // Recorded before anything else can fail. A template instance is not added in the other
        // branch, because the BuildObject call inside BuildTemplate has already recorded it.
        created_.emplace_back(o);
    }
    if (parent) {
        // Both sides of the link are written by hand and must agree. InvalidateWorld follows
        // because a new parent changes the object's world transform.
        o->transform().parent_ = &parent->transform();
        parent->transform().children_.push_back(&o->transform());
        o->transform().InvalidateWorld();
    }

    if (j.contains("id")) {
        if (!j["id"].is_string() || j["id"].get<std::string>().empty()) {
            Fail("\"id\" must be a non-empty string");
            return nullptr;
        }
        std::string id = j["id"].get<std::string>();
        // Ids need only be unique within a scope. The id given here belongs to the placing file,
        // while one on the template's root is kept in the template's scope.
        if (scope.ids.count(id)) {
            Fail(fmt::format("duplicate id \"{}\"", id));
            return nullptr;
        }
        scope.ids[id] = o;
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) {
            Fail("\"tag\" must be a string");
            return nullptr;
        }
        o->SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // -1 stands for no valid layer. A fraction or a boolean never changes it, a failed
        // conversion restores it, and an integer such as 40 converts but fails the range check
        // below.
        int layer = -1;
        if (l.is_number_integer() && !JsonToInt(l, layer)) layer = -1;
        if (l.is_string())
            for (int i = 0; i < 32; ++i)
                if (world_.project().layerNames[static_cast<size_t>(i)] == l.get<std::string>())
                    layer = i;
        if (layer < 0 || layer > 31) {
            Fail("\"layer\" must be 0..31 or a layer name of the project");
            return nullptr;
        }
        o->SetLayer(layer);
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) {
            Fail("\"active\" must be true or false");
            return nullptr;
        }
        o->activeSelf_ = j["active"].get<bool>();
    }
    if (!ApplyTransform(j, *o, scope)) return nullptr;
    if (j.contains("components") &&
        !ApplyComponents(j["components"], *o, j.contains("prefab"), scope))
        return nullptr;
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) {
            Fail("\"children\" must be an array");
            return nullptr;
        }
        // Children share this object's scope and template depth; only level grows. On a template
        // instance they are appended after the children the template brought along.
        for (const Json& k : kids)
            if (!BuildObject(k, scope, o, path, depth, level + 1)) return nullptr;
    }
    return o;
}

}  // namespace clover
