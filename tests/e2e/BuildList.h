#pragma once
// What the whole-game tests run over: the scenes of assets/project.json's build list (the house
// alone when the project cannot be read), and whether this build runs under a sanitizer (such runs
// are shorter).

#include <string>
#include <vector>

#include "engine/core/Project.h"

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
    Project p;
    std::string error;
    if (!Project::Load(std::string(CLOVER_ASSETS_DIR) + "/project.json", p, error))
        return {"house"};
    return p.buildList;
}

}  // namespace clover::test
