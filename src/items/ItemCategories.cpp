/*
 * Compares the project's layer names with the table the item rules rely on, stopping at the first
 * mismatch, which becomes one line of error text; on success the error string is left untouched.
 */
#include "items/ItemCategories.h"

#include <fmt/format.h>

#include "engine/core/Project.h"

namespace clover {

bool ItemCategories::CheckLayerNames(const Project& project, const std::string& fileName,
                                     std::string& error) {
    for (const LayerName& l : kLayerNames) {
        const std::string& named = project.layerNames[static_cast<size_t>(l.layer)];
        if (named == l.name) continue;
        error = fmt::format("{}: layer {} is named \"{}\" but the items take it as \"{}\"",
                            fileName, l.layer, named, l.name);
        return false;
    }
    return true;
}

}  // namespace clover
