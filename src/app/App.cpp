#include "app/App.h"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/PointerFeed.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/save/WorldSaver.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/DesktopRuntime.h"

namespace clover {

namespace fs = std::filesystem;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

namespace {

constexpr const char* kDemoScript = "demo/demo.script";
// The scene the demo script is written for.
constexpr const char* kDemoScene = "splash";
constexpr const char* kDemoFolder = "screenshots";

// Prints the message to standard error and hands the code back, so a caller can report and return
// in one statement.
int Fail(int code, const std::string& message) {
    fmt::print(stderr, "{}\n", message);
    return code;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
    const auto launched = std::chrono::steady_clock::now();
    // A file grown past the size limit of the shell (ulimit -f) is a failed write that the game
    // reports, not the end of the game.
    std::signal(SIGXFSZ, SIG_IGN);
    Options opt;
    CommandLineResult parsed = ParseCommandLine(args, opt);
    if (!parsed.run) {
        if (parsed.exitCode == 0)
            fmt::print("{}", parsed.message);
        else
            fmt::print(stderr, "{}\n", parsed.message);
        return parsed.exitCode;
    }
    const bool display = HasDisplay();
    const bool demo = opt.demo || (opt.bare && !display);
    const bool headless = opt.headless || !display || demo;

    GameConfig config;
    config.headless = headless;
    config.dataDir = opt.dataDir;
    config.network = opt.network;
    config.testAds = opt.testAds;
    config.seed = opt.seed;
    config.trace = opt.trace;

    // The script is read whole before anything runs, so a bad line costs no time.
    Script script;
    std::string error;
    fs::path scriptFile = opt.script;
    if (demo && scriptFile.empty()) scriptFile = GameSetup::AssetsFolder() / kDemoScript;
    if (!scriptFile.empty() && !Script::Load(scriptFile, script, error)) return Fail(2, error);

    std::unique_ptr<World> world = GameSetup::CreateWorld(config, error);
    if (!world) return Fail(2, error);
    // Headless, the picture is the screen: anchored controls lay out for its shape before the
    // scene's first frame. A window reports its own size once it opens.
    if (opt.windowWidth > 0)
        if (Input* input = world->GetService<Input>())
            input->SetScreenSize(
                {static_cast<float>(opt.windowWidth), static_cast<float>(opt.windowHeight)});
    LoadResult loaded =
        GameSetup::OpenScene(*world, demo && opt.scene.empty() ? kDemoScene : opt.scene);
    if (!loaded.ok) return Fail(2, loaded.error);

    Session::Settings settings;
    settings.dt = opt.dt;
    if (opt.windowWidth > 0) {
        settings.pictureWidth = opt.windowWidth;
        settings.pictureHeight = opt.windowHeight;
    }
    if (demo) {
        std::error_code ec;
        settings.outputFolder = fs::absolute(kDemoFolder, ec);
        fs::create_directories(settings.outputFolder, ec);
        if (ec)
            return Fail(1, fmt::format("cannot make the folder {}: {}",
                                       settings.outputFolder.string(), ec.message()));
        fmt::print("Clover Farm demo (no display): playing {} headless; screenshots go to {}/\n",
                   scriptFile.string(), settings.outputFolder.string());
    }
    // A window when there is a display; when it cannot open, the run goes on headless.
    std::unique_ptr<DesktopRuntime> desktop;
    if (!headless) {
        desktop = std::make_unique<DesktopRuntime>(*world);
        DesktopRuntime::Options window;
        window.width = opt.windowWidth;
        window.height = opt.windowHeight;
        window.fullscreen = opt.fullscreen;
        window.drawing = opt.drawing == "gpu"        ? SdlWindow::Drawing::Gpu
                         : opt.drawing == "software" ? SdlWindow::Drawing::Software
                                                     : SdlWindow::Drawing::Automatic;
        window.launched = launched;
        window.spriteCache = DesktopRuntime::DefaultSpriteCache();
        if (!desktop->Open(window, error)) {
            fmt::print(stderr, "clover-farm: no window ({}); running headless\n", error);
            desktop.reset();
        }
    }
    if (!desktop) {
        // Headless pictures: the offscreen renderer, which also shows the vibration's shake.
        Renderer& renderer = world->GetService<Renderer>() ? *world->GetService<Renderer>()
                                                           : world->AddService<Renderer>(*world);
        if (Device* device = world->GetService<Device>())
            device->onVisibleShake = [&renderer] { renderer.Shake(); };
    }
    Session session(
        *world, settings,
        desktop ? PointerFeed::Window(*world, *desktop) : PointerFeed::Scripted(*world));
    if (desktop) {
        session.frameOverride = [&desktop] { desktop->Frame(); };
        session.closedOverride = [&desktop] { return desktop->closed(); };
    }

    if (!script.commands.empty()) {
        ScriptRunner runner(session);
        if (!runner.Run(script, error)) return Fail(2, error);
    }
    if (desktop && !opt.frames) {
        desktop->Run();  // until the window closes or the game quits
    } else {
        int frames = opt.frames.value_or(script.commands.empty() ? 1 : 0);
        for (int i = 0; i < frames && !session.Stopped(); ++i) session.Frame();
    }

    int code = 0;
    if (!opt.screenshot.empty() && !session.Screenshot(opt.screenshot, error))
        code = Fail(1, error);
    if (!opt.dump.empty() && !session.Dump(opt.dump, error)) code = Fail(1, error);
    // The game closes: the place is written now, so a save that fails is the run's failure, in a
    // window as headless (the error lines name the place and the reason).
    if (WorldSaver* saver = world->GetService<WorldSaver>(); saver && !saver->Finish() && code == 0)
        code = Fail(1, "clover-farm: what the child made could not be saved");
    if (demo && code == 0)
        fmt::print("Clover Farm demo: done; screenshots in {}/\n", settings.outputFolder.string());
    return code;
}

}  // namespace clover
