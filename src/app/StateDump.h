#pragma once
// The state of a world as JSON, for tests and scene authors:
//
//   {"scene", "buildIndex", "frame", "time",
//    "objects": [{"path", "name", "tag", "layer", "active", "activeInHierarchy", "parent",
//                 "siblingIndex", "localPosition", "position", "localScale", "localRotation",
//                 "components": {"TypeName": {field: value …}}}],
//    "sounds": {"playing": [names], "requests": [[time, "Play"|"PlaySingleShot"|"Stop", name] …]},
//    "log": {"errors": N}}
//
// Objects come depth-first in draw order (the objects that survive scene changes included). Field
// values are written by the registry's codecs (references as paths); numbers of the objects are
// rounded to what a float holds, so 0.3 reads 0.3. A second component of the same type on one
// object is listed as "TypeName[1]"; "enabled" is added to each component that does not describe
// a field of that name.

#include <filesystem>
#include <string>

#include "engine/core/Codec.h"

namespace clover {

class World;

class StateDump {
  public:
    // Keys in the order above; component fields in the order their type describes them.
    static nlohmann::ordered_json Build(World& world);
    // Writes Build(world), indented, replacing the file only with a complete one. False with the
    // reason.
    static bool Write(World& world, const std::filesystem::path& file, std::string& error);
};

// Writes `text` to a new temporary file beside `file`, then renames it over `file`; only ever a
// regular file (see AtomicFile).
bool WriteFileReplacing(const std::filesystem::path& file, const std::string& text,
                        std::string& error);

}  // namespace clover
