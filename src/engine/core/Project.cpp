/*
 * Loads the project settings from JSON and answers questions about layers and the scene build
 * list. Load reads the file and runs Read inside GuardJson; Read fills a fresh Project key by key
 * and hands it over only when the whole file is accepted. The first fault ends the load with a
 * message naming the file and, where there is one, the field.
 */
#include "engine/core/Project.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonFile.h"

namespace clover {

Project::Project() {
    // All bits set means every pair of layers meets until ignoreLayerPairs clears some.
    layerMatrix.fill(0xffffffffu);
    layerNames[0] = "Default";
    layerNames[2] = "Ignore Raycast";
    layerNames[5] = "UI";
}

bool Project::LayersMeet(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    // Row a holds one bit for each other layer. The range check above keeps both the index and the
    // shift within 32; a layer outside 0..31 meets nothing.
    return (layerMatrix[a] >> b) & 1u;
}

int Project::BuildIndexOf(const std::string& sceneName) const {
    // A scene listed twice gives its first position.
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i] == sceneName) return static_cast<int>(i);
    return -1;
}

bool Project::Load(const std::filesystem::path& file, Project& out, std::string& error) {
    nlohmann::json j;
    if (!ReadJsonFile(file, JsonFileKind::Project, j, error)) return false;
    const std::string f = file.filename().string();
    std::string what;
    bool ok = false;
    // GuardJson is false both when Read refuses and when the library throws. A refusal has already
    // filled error, so the library's text is used only if error is still empty.
    if (!GuardJson([&] { return ok = Read(j, f, out, error); }, what) && !ok && error.empty())
        error = fmt::format("{}: {}", f, what);
    return ok;
}

bool Project::Read(const nlohmann::json& j, const std::string& f, Project& out,
                   std::string& error) {
    auto fail = [&](const std::string& field, const std::string& msg) {
        error = fmt::format("{}: field \"{}\": {}", f, field, msg);
        return false;
    };
    if (!j.is_object()) {
        error = f + ": expected a JSON object";
        return false;
    }
    // Built apart from out, so a failed read leaves the caller's project as it was. Keys absent
    // from the file keep the values set at construction.
    Project p;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = *it;
        if (k == "startScene") {
            if (!v.is_string()) return fail(k, "expected a scene name");
            p.startScene = v.get<std::string>();
        } else if (k == "buildList") {
            if (!v.is_array()) return fail(k, "expected an array of scene names");
            for (auto& s : v) {
                if (!s.is_string()) return fail(k, "expected an array of scene names");
                p.buildList.push_back(s.get<std::string>());
            }
        } else if (k == "referenceResolution") {
            float w = 0, h = 0;
            // The size is tested before v[0] and v[1] are touched, and both numbers must convert
            // before their ranges are compared.
            if (!v.is_array() || v.size() != 2 || !JsonToFloat(v[0], w) || !JsonToFloat(v[1], h) ||
                w < 1 || h < 1 || w > 100000 || h > 100000)
                return fail(k, "expected [width, height] in pixels (1 to 100000)");
            p.referenceResolution = {w, h};
        } else if (k == "canvasUnitsPerWorldUnit") {
            float units = 0;
            if (!JsonToFloat(v, units) || units <= 0) return fail(k, "expected a positive number");
            p.canvasUnitsPerWorldUnit = units;
        } else if (k == "layers") {
            if (!v.is_object()) return fail(k, "expected {\"index\": \"name\"}");
            for (auto l = v.begin(); l != v.end(); ++l) {
                int idx = -1;
                const std::string& key = l.key();
                auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), idx);
                // from_chars stops at the first character that is not part of the number, so "3x"
                // would yield 3; requiring the end of the key rejects it. Setting -1 sends a bad
                // key to the range error below.
                if (ec != std::errc() || end != key.data() + key.size()) idx = -1;
                if (idx < 0 || idx > 31 || !l->is_string())
                    return fail(k, "layer \"" + l.key() + "\" must be 0..31 with a name");
                p.layerNames[idx] = l->get<std::string>();
            }
        } else if (k == "ignoreLayerPairs") {
            if (!v.is_array()) return fail(k, "expected an array of [layer, layer] pairs");
            for (auto& pr : v) {
                int a = -1, b = -1;
                // Stricter than JsonToInt alone, which would accept 2.0 as a layer. JsonToInt is
                // still needed to refuse integers too large for int.
                if (!pr.is_array() || pr.size() != 2 || !pr[0].is_number_integer() ||
                    !pr[1].is_number_integer() || !JsonToInt(pr[0], a) || !JsonToInt(pr[1], b))
                    return fail(k, "expected an array of [layer, layer] pairs");
                if (a < 0 || a > 31 || b < 0 || b > 31) return fail(k, "layers are 0..31");
                // Both directions are cleared to keep the matrix symmetric: [2, 5] clears bit 5 in
                // row 2 and bit 2 in row 5, so LayersMeet gives the same answer in either order.
                p.layerMatrix[a] &= ~(1u << b);
                p.layerMatrix[b] &= ~(1u << a);
            }
        } else if (k == "font") {
            if (!v.is_string()) return fail(k, "expected a font name");
            p.font = v.get<std::string>();
        } else {
            // An unknown key fails the load, so a misspelled field is reported rather than
            // ignored.
            return fail(k, "unknown field");
        }
    }
    // An empty name in the file is reported as missing too.
    if (p.startScene.empty()) return fail("startScene", "missing");
    out = std::move(p);
    return true;
}

}  // namespace clover
