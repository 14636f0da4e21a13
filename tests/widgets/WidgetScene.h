#pragma once
// A small scene for widget tests: a camera, the sound service, a canvas (100 canvas units per
// world unit) holding `objects`, and a scripted pointer to tap colliders with.

#include <string>

#include "TestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"

namespace clover::test {

inline std::string WidgetScene(const std::string& objects) {
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "AudioManager", "prefab": "SoundService"},
      {"name": "Canvas", "scale": 0.01, "components": [{"type": "Canvas"}], "children": [)" +
           objects + "]}]}";
}

struct WidgetFixture {
    explicit WidgetFixture(const std::string& objects) : w(WidgetScene(objects)) {
        pointer = &w->GetService<Input>()->UseSource<ScriptedPointer>();
        w.Frames(1);
    }
    TestWorld w;
    ScriptedPointer* pointer = nullptr;

    GameObject& Obj(const std::string& path) { return w.Obj(path); }
    // Press and release on the object's collider.
    void Tap(const std::string& path) {
        Vec2 at = Obj(path).transform().position().xy();
        pointer->Press(at);
        w.Frames(1);
        pointer->Release(at);
        w.Frames(1);
    }
    int Sounds(const std::string& kind, const std::string& name) {
        return w->GetService<AudioSystem>()->CountRequests(kind, name);
    }
};

}  // namespace clover::test
