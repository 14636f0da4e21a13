#pragma once
// A world for tests: the real registries and services, a project from assets/project.json (or one
// given), objects from a JSON string, a fixed frame time and a captured log.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace clover {
class ScriptedPointer;
}

namespace clover::test {

std::string AssetsDir();
Project TestProject();

class TestWorld {
  public:
    // `objectsJson`: {"objects": [...]} as in a scene file. Fails the test on a load fault.
    explicit TestWorld(const std::string& objectsJson = R"({"objects": []})",
                       Project project = TestProject());
    // `before` runs after the registries are filled and before the objects load (extra test types).
    TestWorld(const std::string& objectsJson, const std::function<void(World&)>& before,
              Project project = TestProject());

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    GameObject& Obj(std::string_view path);

    void Frames(int n, float dt = 1.0f / 60.0f);
    void Seconds(float s, float dt = 1.0f / 60.0f) { world_->RunFor(s, dt); }
    // A finger pressed at `from` (world units), held two frames, then moved to `to` over `frames`
    // frames; it stays down.
    void Glide(ScriptedPointer& pointer, Vec2 from, Vec2 to, int frames = 6);
    bool Logged(std::string_view line) const { return world_->log().HasCaptured(line); }
    int Errors() const { return world_->log().ErrorCount(); }

  private:
    std::unique_ptr<World> world_;
};

// Loads `json` as a scene into a fresh world and returns the error ("" when it loads).
std::string LoadError(const std::string& json, Project project = TestProject());
std::string LoadError(const std::string& json, const std::function<void(World&)>& before);
// The trace and error lines captured so far that start with `prefix`, in order.
std::vector<std::string> LinesStartingWith(const World& world, std::string_view prefix);

}  // namespace clover::test
