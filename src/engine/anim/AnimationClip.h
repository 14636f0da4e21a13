#pragma once
// A clip animation as read from assets/clips/NAME.json: keyframed tracks on objects below the
// animated one, a length, a wrap mode and events that call operations by name.
//
//   {
//     "length": 1.2,                 seconds; default: the last key or event
//     "wrap": "once",                or "loop"
//     "tracks": [
//       {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": 0},
//                                                        {"time": 0.6, "value": -40}]},
//       {"path": "", "property": "position", "interpolation": "step",
//        "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [0, 30]}]},
//       {"path": "Eyes", "property": "sprite", "keys": [{"time": 0, "value": "EyesOpen"}]}
//     ],
//     "events": [{"time": 1.2, "operation": "AnimationCompleted_MakeTool"},
//                {"time": 0.3, "operation": "SetSpeed", "argument": 2.5}]
//   }
//
// path: child names from the animated object ("" is the object itself). Properties and key values:
// position and scale ([x, y] leaves z alone, or [x, y, z]; local), rotation (local z, degrees),
// alpha (the Image's colour alpha), imageEnabled and active (true/false), sprite (a sprite name or
// null). Numbers interpolate "linear" (default) or "step"; the others always step. Keys are in
// time order. An event's argument is optional: a whole number, a number, true/false or a string.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace clover {

class Assets;

enum class ClipWrap { Once, Loop };

template <>
struct EnumTraits<ClipWrap> {
    static constexpr EnumMember members[] = {{"once", 0}, {"loop", 1}};
};

enum class ClipProperty { Position, Rotation, Scale, Alpha, ImageEnabled, Sprite, Active };

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    bool step = false;
    bool hasZ = false;  // position and scale keys with three values
    std::vector<float> times;
    std::vector<Vec3> numbers;       // position, scale; rotation and alpha in x
    std::vector<std::string> texts;  // sprite names ("" = none)
    std::vector<bool> flags;

    // The key in force at time t: the last one at or before t (the first before it starts).
    size_t KeyAt(float t) const;
    Vec3 NumberAt(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string operation;
    Value argument;
};

class AnimationClip {
  public:
    std::string name;
    float length = 0;
    ClipWrap wrap = ClipWrap::Once;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // in time order

    // Reads clip data. With `assets`, sprite names must name sprites. False with a message naming
    // the track, key or event of the first fault.
    static bool Parse(const Json& data, AnimationClip& out, std::string& error,
                      const Assets* assets = nullptr);

  private:
    static bool ParseChecked(const Json& data, AnimationClip& out, std::string& error,
                             const Assets* assets);
};

}  // namespace clover
