/*
 * Builds and drives worlds for tests. TestWorld and LoadError both start from MakeWorld, which
 * fills the registries and installs the services, then run the caller's hook, then parse and
 * instantiate the JSON. TestWorld turns a fault into a test failure, while LoadError returns it as
 * text to compare.
 */
#include "TestWorld.h"

#include "engine/input/ScriptedPointer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/EngineTypes.h"
#include "engine/core/JsonFile.h"
#include "game/GameTypes.h"

namespace clover::test {

std::string AssetsDir() {
    return CLOVER_ASSETS_DIR;
}

Project TestProject() {
    Project p;
    std::string error;
    // ADD_FAILURE records the failure without leaving the function, so the caller still gets p,
    // however Load left it.
    if (!Project::Load(AssetsDir() + "/project.json", p, error)) ADD_FAILURE() << error;
    return p;
}

namespace {
std::unique_ptr<World> MakeWorld(Project project) {
    auto w = std::make_unique<World>(std::move(project), Assets(AssetsDir(), CLOVER_SOUND_DIR));
    RegisterEngineTypes(w->types());
    RegisterGameTypes(w->types());
    InstallEngineServices(*w);
    // Capture and trace go on before any object loads, so lines written during loading can be
    // checked too.
    w->log().SetCapture(true);
    w->log().SetTraceOn(true);
    return w;
}
}  // namespace

TestWorld::TestWorld(const std::string& objectsJson, Project project)
    : TestWorld(
          objectsJson, [](World&) {}, std::move(project)) {}

TestWorld::TestWorld(const std::string& objectsJson, const std::function<void(World&)>& before,
                     Project project)
    : world_(MakeWorld(std::move(project))) {
    before(*world_);
    Json data;
    std::string error;
    if (!ParseJsonText(objectsJson, "test.json", data, error)) {
        ADD_FAILURE() << error;
        // The world itself exists by now, so the test goes on with no objects from this text.
        return;
    }
    LoadResult r = world_->InstantiateJson(data, "test.json");
    if (!r.ok) ADD_FAILURE() << r.error;
}

GameObject& TestWorld::Obj(std::string_view path) {
    GameObject* o = world_->Find(path);
    // gtest reports an exception thrown by a test body as that test's failure.
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
}

void TestWorld::Glide(ScriptedPointer& pointer, Vec2 from, Vec2 to, int frames) {
    pointer.Press(from);
    Frames(2);
    for (int i = 1; i <= frames; ++i) {
        // Counting from 1 skips `from`, where the press already is: with 6 frames the finger goes
        // to 1/6, 2/6 and so on up to 6/6, which is `to`. The cast keeps the division from being a
        // whole-number one.
        pointer.Move(Lerp(from, to, static_cast<float>(i) / frames));
        Frames(1);
    }
}

void TestWorld::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) world_->Frame(dt);
}

std::string LoadError(const std::string& json, Project project) {
    return LoadError(json, [](World&) {});
    (void)project;
}

std::vector<std::string> LinesStartingWith(const World& world, std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& l : const_cast<World&>(world).log().Captured())
        if (l.text.starts_with(prefix)) out.push_back(l.text);
    return out;
}

std::string LoadError(const std::string& json, const std::function<void(World&)>& before) {
    auto w = MakeWorld(TestProject());
    before(*w);
    Json data;
    std::string error;
    if (!ParseJsonText(json, "test.json", data, error)) return error;
    LoadResult r = w->InstantiateJson(data, "test.json");
    return r.ok ? "" : r.error;
}

}  // namespace clover::test
