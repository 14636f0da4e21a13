#pragma once
// What the whole-game tests run over: the scenes of the places table, assets/places.json (the house
// alone when it cannot be read), and whether this build runs under a sanitizer (such runs
// are shorter).

#include <string>
#include <vector>

#include "game/Places.h"

namespace clover::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

inline std::vector<std::string> BuildList() {
    std::vector<Place> places;
    std::string error;
    if (!LoadPlaces(std::string(CLOVER_ASSETS_DIR) + "/places.json", places, error))
        return {"house"};
    std::vector<std::string> scenes;
    for (const Place& p : places) scenes.push_back(p.scene);
    return scenes;
}

}  // namespace clover::test
