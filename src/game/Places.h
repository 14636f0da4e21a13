#pragma once
// The places table, assets/places.json: one row a scene of the build list, in build order (a
// row's position is its build index). The places a child rides to from the bus stop carry the
// picture of their button there and its position on the bus stop's board (canvas units). The
// scene scripts lay out the board from it; the game refuses to start when the project's build
// list disagrees with it.
//
//   {"places": [{"scene": "menu"}, …, {"scene": "house", "picture": "PlaceHouse",
//                                      "board": [-440, 150]}]}

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace clover {

struct Project;

struct Place {
    std::string scene;
    std::string picture;  // empty for the scenes the bus does not go to
    Vec2 board{};
};

// False with one error line naming the file and the row at fault.
[[nodiscard]] bool LoadPlaces(const std::filesystem::path& file, std::vector<Place>& out,
                              std::string& error);
// The build list lists the table's scenes in the table's order.
[[nodiscard]] bool CheckPlaces(const Project& project, const std::vector<Place>& places,
                               std::string& error);

}  // namespace clover
