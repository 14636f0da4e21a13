/*
 * Reads the table of places strictly, refusing unknown fields and repeated scenes, and then
 * compares it with the project's build list position by position. Loading stops at the first fault
 * and leaves the caller's list untouched, so the comparison should run only after a successful
 * load.
 */
#include "game/Places.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/JsonFile.h"
#include "engine/core/Project.h"

namespace clover {

using Json = nlohmann::json;

bool LoadPlaces(const std::filesystem::path& file, std::vector<Place>& out, std::string& error) {
    const std::string name = file.filename().string();
    Json data;
    if (!ReadJsonFile(file, JsonFileKind::Project, data, error)) return false;
    auto fail = [&](size_t row, const std::string& why) {
        error = fmt::format("{}: place {}: {}", name, row, why);
        return false;
    };
    // Exactly one key is allowed, so a stray second top-level key is refused; an empty array
    // passes and gives an empty table.
    if (!data.is_object() || data.size() != 1 || !data.contains("places") ||
        !data["places"].is_array()) {
        error = name + ": expected {\"places\": [...]}";
        return false;
    }
    std::vector<Place> places;
    std::set<std::string> seen;
    const Json& rows = data["places"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const Json& r = rows[i];
        if (!r.is_object()) return fail(i, "expected an object");
        Place p;
        for (const auto& [key, value] : r.items()) {
            if (key == "scene" && value.is_string() && !value.get<std::string>().empty()) {
                p.scene = value.get<std::string>();
            } else if (key == "picture" && value.is_string() && !value.get<std::string>().empty()) {
                p.picture = value.get<std::string>();
            } else if (key == "board" && value.is_array() && value.size() == 2 &&
                       value[0].is_number() && value[1].is_number()) {
                p.board = {value[0].get<float>(), value[1].get<float>()};
            } else {
                // A known field with a wrong value, such as an empty scene or a board of three
                // numbers, also ends up here.
                return fail(i, fmt::format("field \"{}\" unknown or of the wrong kind", key));
            }
        }
        if (p.scene.empty()) return fail(i, "no scene");
        if (!seen.insert(p.scene).second) return fail(i, "\"" + p.scene + "\" again");
        // The reverse is allowed: a board without a picture loads. The row itself is asked, since
        // a board of [0, 0] looks the same as the default.
        if (!p.picture.empty() && !r.contains("board"))
            return fail(i, "a picture without a place on the board");
        places.push_back(std::move(p));
    }
    out = std::move(places);
    return true;
}

bool CheckPlaces(const Project& project, const std::vector<Place>& places, std::string& error) {
    // Running to the longer length catches extra entries on either side: with three scenes built
    // and two rows, index 2 compares the third scene with "nothing" and fails.
    const size_t n = std::max(project.buildList.size(), places.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string want = i < places.size() ? places[i].scene : "nothing";
        const std::string got = i < project.buildList.size() ? project.buildList[i] : "nothing";
        if (want != got) {
            error = fmt::format(
                "project.json: build index {} is \"{}\" but places.json has \"{}\" there", i, got,
                want);
            return false;
        }
    }
    return true;
}

}  // namespace clover
