#include "engine/core/Project.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonFile.h"

namespace clover {

Project::Project() {
    layerMatrix.fill(0xffffffffu);
    layerNames[0] = "Default";
    layerNames[2] = "Ignore Raycast";
    layerNames[5] = "UI";
}

bool Project::LayersMeet(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMatrix[a] >> b) & 1u;
}

int Project::BuildIndexOf(const std::string& sceneName) const {
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i] == sceneName) return static_cast<int>(i);
    return -1;
}

bool Project::Load(const std::filesystem::path& file, Project& out, std::string& error) {
    nlohmann::json j;
    if (!ReadJsonFile(file, j, error)) return false;
    const std::string f = file.filename().string();
    auto fail = [&](const std::string& field, const std::string& msg) {
        error = fmt::format("{}: field \"{}\": {}", f, field, msg);
        return false;
    };
    if (!j.is_object()) {
        error = f + ": expected a JSON object";
        return false;
    }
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
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                return fail(k, "expected [width, height]");
            p.referenceResolution = {v[0].get<float>(), v[1].get<float>()};
        } else if (k == "canvasUnitsPerWorldUnit") {
            if (!v.is_number() || v.get<float>() <= 0) return fail(k, "expected a positive number");
            p.canvasUnitsPerWorldUnit = v.get<float>();
        } else if (k == "layers") {
            if (!v.is_object()) return fail(k, "expected {\"index\": \"name\"}");
            for (auto l = v.begin(); l != v.end(); ++l) {
                int idx = -1;
                try {
                    idx = std::stoi(l.key());
                } catch (...) {
                }
                if (idx < 0 || idx > 31 || !l->is_string()) return fail(k, "layer \"" + l.key() + "\" must be 0..31 with a name");
                p.layerNames[idx] = l->get<std::string>();
            }
        } else if (k == "ignoreLayerPairs") {
            if (!v.is_array()) return fail(k, "expected an array of [layer, layer] pairs");
            for (auto& pr : v) {
                if (!pr.is_array() || pr.size() != 2 || !pr[0].is_number_integer() || !pr[1].is_number_integer())
                    return fail(k, "expected an array of [layer, layer] pairs");
                int a = pr[0].get<int>(), b = pr[1].get<int>();
                if (a < 0 || a > 31 || b < 0 || b > 31) return fail(k, "layers are 0..31");
                p.layerMatrix[a] &= ~(1u << b);
                p.layerMatrix[b] &= ~(1u << a);
            }
        } else if (k == "font") {
            if (!v.is_string()) return fail(k, "expected a font name");
            p.font = v.get<std::string>();
        } else {
            return fail(k, "unknown field");
        }
    }
    if (p.startScene.empty()) return fail("startScene", "missing");
    out = std::move(p);
    return true;
}

}  // namespace clover
