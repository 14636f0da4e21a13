/*
 * Picks the folder for the user's data: a given override is returned as it is, otherwise SDL's own
 * string is copied and then freed.
 */
#include "platform/device/DataFolder.h"

#include <SDL.h>

namespace clover {

std::filesystem::path UserDataFolder(const std::optional<std::filesystem::path>& override,
                                     std::string& error) {
    if (override) return *override;
    char* pref = SDL_GetPrefPath("CloverFarm", "CloverFarm");
    if (!pref) {
        error = std::string("no user data folder: ") + SDL_GetError();
        return {};
    }
    std::filesystem::path p(pref);
    SDL_free(pref);
    return p;
}

}  // namespace clover
