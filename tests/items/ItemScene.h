#pragma once
// The small play scene of the item, farm and barn tests: a camera, the sound service, the
// drag-and-drop controller with its ground area (and a place's controller beside it), a canvas
// (canvas units, 100 per world unit) holding the free items, and a scripted pointer. The ground
// band runs from canvas y -400 to -200 (world -4 to -2), x from -900 to 900.

#include <string>

#include "TestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"

namespace clover::test {

// A free item of 120×120 canvas units with a shadow child; `extra` is appended to its JSON
// object (e.g. R"("tag": "Table")" or more components).
inline std::string Item(const std::string& name, float x, float y,
                        const std::string& groundDetect = "", const std::string& extra = "") {
    std::string gd =
        R"({"type": "GroundDetect")" + (groundDetect.empty() ? "" : ", " + groundDetect) + "}";
    return R"({"name": ")" + name + R"(", "layer": 9, "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) +
           R"(], "size": [120, 120], "components": [{"type": "Image"}, {"type": "Body2D", "gravityScale": 0},
           {"type": "BoxCollider2D", "size": [120, 120], "isTrigger": true}, )" +
           gd + "]" + (extra.empty() ? "" : ", " + extra) +
           R"(, "children": [{"name": "Shadow", "tag": "Shadow", "position": [0, -56], "components": [{"type": "Image"}]}]})";
}

// A free 120×120 item with a shadow child; `components` (comma-separated JSON objects) follow its
// item body and `children` follow its shadow.
inline std::string ItemWith(const std::string& name, float x, float y,
                            const std::string& groundDetect = "",
                            const std::string& components = "", const std::string& children = "") {
    std::string gd =
        R"({"type": "GroundDetect")" + (groundDetect.empty() ? "" : ", " + groundDetect) + "}";
    return R"({"name": ")" + name + R"(", "layer": 9, "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) +
           R"(], "size": [120, 120], "components": [{"type": "Image"}, {"type": "Body2D", "gravityScale": 0},
           {"type": "BoxCollider2D", "size": [120, 120], "isTrigger": true}, )" +
           gd + (components.empty() ? "" : ", " + components) +
           R"(], "children": [{"name": "Shadow", "tag": "Shadow", "position": [0, -56], "components": [{"type": "Image"}]})" +
           (children.empty() ? "" : ", " + children) + "]}";
}

// `items`: comma-separated JSON objects under Items; `more`: more objects under the canvas after
// them, `before` before them; `zones`: the no-ground zones' paths; `place`: a place's controller
// (a JSON object) on the manager after the ground limits.
inline std::string ItemScene(const std::string& items, const std::string& more = "",
                             const std::string& zones = "", const std::string& place = "",
                             const std::string& before = "") {
    return R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "AudioManager", "prefab": "SoundService"},
      {"name": "Manager", "components": [
        {"type": "DragAndDropBrimlo", "ItemParent": "Canvas/Items", "CurrentScroll": "Canvas/Scroll"},
        {"type": "GroundLimits", "upperRight": "Canvas/UpperRight", "lowerLeft": "Canvas/LowerLeft", "notInGround": [)" +
           zones + "]}" + (place.empty() ? "" : ", " + place) + R"(]},
      {"name": "Canvas", "scale": 0.01, "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll", "size": [1920, 1080], "components": [{"type": "ScrollRect", "vertical": false}]},
        {"name": "LowerLeft", "position": [-900, -400]},
        {"name": "UpperRight", "position": [900, -200]},
        )" +
           (before.empty() ? "" : before + ", ") + R"({"name": "Items", "children": [)" + items +
           "]}" + (more.empty() ? "" : ", " + more) + "]}]}";
}

struct ItemFixture {
    explicit ItemFixture(const std::string& sceneJson) : w(sceneJson) {
        pointer = &w->GetService<Input>()->UseSource<ScriptedPointer>();
        w.Frames(1);
    }
    TestWorld w;
    ScriptedPointer* pointer = nullptr;

    DragAndDropBrimlo& drag() { return *w->FindObjectOfType<DragAndDropBrimlo>(); }
    GameObject& Obj(const std::string& path) { return w.Obj(path); }
    GroundDetect& Ground(const std::string& path) {
        return *Obj(path).GetComponent<GroundDetect>();
    }
    Vec2 WorldOf(const std::string& path) { return Obj(path).transform().position().xy(); }
    // Press on the object, move to `to` (world units) over a few frames, release.
    void Drag(const std::string& path, Vec2 to, int frames = 6) {
        w.Glide(*pointer, WorldOf(path), to, frames);
        pointer->Release(to);
        w.Frames(1);
    }
    GameObject* Find(const std::string& path) { return w->Find(path); }
    int Heard(const std::string& kind, const std::string& sound) {
        return w->GetService<AudioSystem>()->CountRequests(kind, sound);
    }
    // Press on the object and carry it to `to` (world units); the pointer stays down.
    void Carry(const std::string& path, Vec2 to, int frames = 6) {
        w.Glide(*pointer, WorldOf(path), to, frames);
    }
    void Release() {
        pointer->Release();
        w.Frames(1);
    }
    std::string ChildNames(const std::string& parentPath) {
        std::string s;
        for (Transform* c : Obj(parentPath).transform().children())
            s += (s.empty() ? "" : ",") + c->gameObject().name();
        return s;
    }
};

}  // namespace clover::test
