/*
 * Builds a JSON picture of a world and writes it to a file. Build starts with the scene and the
 * clock, then walks the roots; DumpObject appends each object to one flat array before going on to
 * its children, so the tree shows only in the parent paths and sibling indices. Component fields
 * are written through their type's registered field list, with WorldDumpContext supplying the
 * paths of objects.
 */
#include "app/StateDump.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "platform/device/AtomicFile.h"

namespace clover {

namespace {

class WorldDumpContext : public DumpContext {
  public:
    explicit WorldDumpContext(const World& world) : world_(world) {}
    std::string PathOf(const GameObject* object) const override { return world_.PathOf(object); }

  private:
    const World& world_;
};

using OJson = nlohmann::ordered_json;

// Floats travel as doubles; write them back as the shortest decimal the float had.
void RoundFloats(OJson& j) {
    // The float 0.3 arrives as the double 0.30000001192092896; printed as a float it is "0.3",
    // which reads back as the double 0.3. Integers are not touched, and infinities and NaN stay as
    // they are for the JSON writer, which prints them as null.
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::isfinite(d))
            j = std::strtod(fmt::format("{}", static_cast<float>(d)).c_str(), nullptr);
    } else if (j.is_array() || j.is_object()) {
        for (auto& e : j) RoundFloats(e);
    }
}

OJson V3(Vec3 v) {
    return OJson::array({v.x, v.y, v.z});
}

void DumpObject(World& world, const WorldDumpContext& ctx, const GameObject& o, OJson& out) {
    const Transform& t = o.transform();
    OJson j;
    j["path"] = world.PathOf(&o);
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    // Null for a root.
    j["parent"] = t.parent() ? OJson(world.PathOf(&t.parent()->gameObject())) : OJson();
    j["siblingIndex"] = t.GetSiblingIndex();
    j["localPosition"] = V3(t.localPosition());
    j["position"] = V3(t.position());
    j["localScale"] = V3(t.localScale());
    j["localRotation"] = V3(t.localEulerAngles());
    OJson comps = OJson::object();
    for (const auto& c : o.components()) {
        const TypeInfo& type = c->type();
        OJson fields = OJson::object();
        for (const FieldInfo& f : type.fields) fields[f.name] = OJson(f.write(*c, ctx));
        if (!fields.contains("enabled")) fields["enabled"] = c->enabled();
        std::string key = type.name;
        // The first component keeps the plain type name; a second and third Foo become Foo[1] and
        // Foo[2]. Without the suffix a later one would overwrite the earlier.
        for (int n = 1; comps.contains(key); ++n) key = fmt::format("{}[{}]", type.name, n);
        comps[key] = std::move(fields);
    }
    j["components"] = std::move(comps);
    // Done before the children are visited, so each object's numbers are rounded once. The
    // top-level time does not pass through here and keeps double precision.
    RoundFloats(j);
    out.push_back(std::move(j));
    for (const Transform* child : t.children()) DumpObject(world, ctx, child->gameObject(), out);
}

}  // namespace

OJson StateDump::Build(World& world) {
    WorldDumpContext ctx(world);
    OJson d;
    d["scene"] = world.sceneName();
    d["buildIndex"] = world.buildIndex();
    d["frame"] = world.time().frameCount();
    d["time"] = world.time().time();
    OJson objects = OJson::array();
    for (const Transform* root : world.roots()) DumpObject(world, ctx, root->gameObject(), objects);
    d["objects"] = std::move(objects);
    OJson playing = OJson::array(), requests = OJson::array();
    // Without an audio service both arrays are still written, empty, so readers can count on the
    // keys.
    if (AudioSystem* audio = world.GetService<AudioSystem>()) {
        for (const std::string& name : audio->backend().Playing()) playing.push_back(name);
        for (const AudioRequest& r : audio->requests())
            requests.push_back(OJson::array({r.time, r.kind, r.name}));
    }
    d["sounds"]["playing"] = std::move(playing);
    d["sounds"]["requests"] = std::move(requests);
    d["log"]["errors"] = world.log().ErrorCount();
    return d;
}

bool WriteFileReplacing(const std::filesystem::path& file, const std::string& text,
                        std::string& error) {
    std::string why;
    if (AtomicFile::Write(file, text, AtomicFile::kQuick, why)) return true;
    error = fmt::format("cannot write {} ({})", file.string(), why);
    return false;
}

bool StateDump::Write(World& world, const std::filesystem::path& file, std::string& error) {
    // The replace handler turns invalid UTF-8 in a name into the replacement character; the
    // default one would throw and no dump would be written.
    return WriteFileReplacing(
        file, Build(world).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
        error);
}

}  // namespace clover
