// clover-farm: runs the start scene headless for a number of frames and prints what is in it.
// (The window comes with the desktop runtime.)

#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "engine/EngineTypes.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

using namespace clover;

namespace {
void PrintTree(const Transform& t, int depth) {
    const GameObject& o = t.gameObject();
    Vec3 p = t.localPosition();
    fmt::print("{:{}}{} ({:.1f}, {:.1f}){}\n", "", depth * 2, o.name(), p.x, p.y, o.activeSelf() ? "" : " [inactive]");
    for (const Transform* c : t.children()) PrintTree(*c, depth + 1);
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Clover Farm"};
    std::string scene;
    int frames = 60;
    cli.add_option("--scene", scene, "build index, scene name or scene file");
    cli.add_option("--frames", frames, "frames to run");
    CLI11_PARSE(cli, argc, argv);

    Project project;
    std::string error;
    if (!Project::Load(std::string(CLOVER_ASSETS_DIR) + "/project.json", project, error)) {
        fmt::print(stderr, "{}\n", error);
        return 2;
    }
    World world(project, Assets(CLOVER_ASSETS_DIR, CLOVER_SOUND_DIR));
    RegisterEngineTypes(world.types());
    RegisterGameTypes(world.types());
    InstallEngineServices(world);
    world.log().AddConsoleSink();
    if (scene.empty()) scene = project.startScene;
    LoadResult r = scene.find_first_not_of("0123456789") == std::string::npos
                       ? world.LoadSceneNow(std::stoi(scene))
                       : world.LoadSceneNow(scene);
    if (!r.ok) {
        fmt::print(stderr, "{}\n", r.error);
        return 2;
    }
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
    fmt::print("scene \"{}\" after {} frames ({:.2f} s):\n", world.sceneName(), frames, world.time().time());
    for (const Transform* root : world.roots()) PrintTree(*root, 1);
    return 0;
}
