#pragma once
// What the whole-game tests run over: the scenes of the places table, assets/places.json, and
// whether this build runs under a sanitizer (such runs are shorter). A table that cannot be read
// stops the test program at once: running fewer places would pass without testing them.

#include <cstdio>
#include <cstdlib>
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
    if (!LoadPlaces(std::string(CLOVER_ASSETS_DIR) + "/places.json", places, error)) {
        std::fprintf(stderr, "the places table cannot be read: %s\n", error.c_str());
        std::abort();
    }
    std::vector<std::string> scenes;
    for (const Place& p : places) scenes.push_back(p.scene);
    return scenes;
}

}  // namespace clover::test
