/*
 * Assembles a World from the game's asset folder and loads the first scene into it. CreateWorld
 * reads and checks the project files before the world exists, then registers types, installs
 * services and gives them the desktop's device, storage and ad parts. OpenScene works on such a
 * world: it resolves an index, name or file and, for a scene other than the start scene, has
 * CreateSurvivors build the persistent objects first. Failures come back as text, either beside a
 * null world or inside a LoadResult that is not ok.
 */
#include "app/GameSetup.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/EngineTypes.h"
#include "engine/ads/AdClient.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneLoader.h"
#include "engine/device/Device.h"
#include "engine/device/SettingsStore.h"
#include "engine/save/WorldSaver.h"
#include "engine/scene/Persistent.h"
#include "game/GameTypes.h"
#include "game/PlaceKeeping.h"
#include "game/Places.h"
#include "platform/device/DataFolder.h"
#include "platform/device/DesktopDevicePlatform.h"
#include "platform/device/SaveFolder.h"
#include "platform/device/SettingsFile.h"
#include "platform/device/StorageWriteHook.h"

namespace clover {

namespace fs = std::filesystem;

namespace {

// The installed data folder, found from the running program's folder; empty when the program runs
// from its build folder (or the folder cannot be told).
fs::path InstalledShare() {
    // The static is filled on the first call and kept, so the disk is looked at once and the
    // assets and sounds folders always agree on which install they belong to.
    static const fs::path share = [] {
        // SDL hands over ownership of this string, so it is copied into a path and then freed with
        // SDL_free.
        char* base = SDL_GetBasePath();
        if (!base) return fs::path();
        fs::path bin(base);
        SDL_free(base);
        std::error_code ec;
        // lexically_normal folds any ".." in the text alone; the project.json test on the next
        // line is what decides whether the folder counts as an install.
        fs::path candidate = (bin / CLOVER_SHARE_FROM_BIN).lexically_normal();
        return fs::is_regular_file(candidate / "assets" / "project.json", ec) ? candidate
                                                                              : fs::path();
    }();
    return share;
}

}  // namespace

fs::path GameSetup::AssetsFolder() {
    fs::path share = InstalledShare();
    return share.empty() ? fs::path(CLOVER_ASSETS_DIR) : share / "assets";
}

fs::path GameSetup::SoundFolder() {
    fs::path share = InstalledShare();
    return share.empty() ? fs::path(CLOVER_SOUND_DIR) : share / "sounds";
}

std::unique_ptr<World> GameSetup::CreateWorld(const GameConfig& config, std::string& error) {
    fs::path assets = config.assetsDir.empty() ? AssetsFolder() : fs::path(config.assetsDir);
    Project project;
    const fs::path projectFile = assets / "project.json";
    if (!Project::Load(projectFile, project, error)) return nullptr;
    if (!CheckGameProject(project, projectFile.filename().string(), error)) return nullptr;
    // The places table, where the folder has one (a test's own small game may not), agrees with
    // the build list.
    std::error_code ec;
    // The error_code overload does not throw, and a failed lookup counts as no places table. A
    // table that exists but does not load or match the project stops the creation.
    if (const fs::path placesFile = assets / "places.json"; fs::exists(placesFile, ec)) {
        std::vector<Place> places;
        if (!LoadPlaces(placesFile, places, error) || !CheckPlaces(project, places, error))
            return nullptr;
    }
    const fs::path sounds = SoundFolder();
    // The project is moved into the world here, so the checks that read the local copy have to
    // come before this line.
    auto world = std::make_unique<World>(std::move(project), Assets(assets, sounds));
    World& w = *world;
    // The log is set up before the services are installed, so whatever they log on the way already
    // follows the config. The trace line below needs SetTraceOn first for the same reason.
    if (config.consoleLog) w.log().AddConsoleSink();
    w.log().SetCapture(config.captureLog);
    w.log().SetTraceOn(config.trace);
    w.log().Trace("Assets from {}, sounds from {}", assets.string(), sounds.string());
    if (config.seed) w.random().Seed(*config.seed);
    RegisterEngineTypes(w.types());
    RegisterGameTypes(w.types());
    InstallEngineServices(w);

    if (Device* device = w.GetService<Device>()) {
        device->SetPlatform(std::make_unique<DesktopDevicePlatform>(config.headless));
        device->OverrideReachability(config.network);
    }
    // An explicit dataDir wins even when headless. Without one, a windowed run asks for the user's
    // folder and a headless run leaves the folder empty, so no storage is made and the settings
    // stay in memory.
    if (SettingsStore* settings = w.GetService<SettingsStore>()) {
        std::string why;
        fs::path folder;
        if (!config.dataDir.empty())
            folder = config.dataDir;
        else if (!config.headless)
            folder = UserDataFolder(std::nullopt, why);
        // Not finding a folder is logged but does not fail the creation.
        if (!why.empty())
            w.log().Error("settings: {}; the game goes on with the settings in memory", why);
        std::unique_ptr<SettingsStorage> file;
        std::unique_ptr<SaveStorage> saves;
        if (!folder.empty()) {
            file = std::make_unique<SettingsFile>(folder);
            saves = std::make_unique<SaveFolder>(folder);
        }
        // Each wrapper takes ownership of the real storage and replaces it in the same variable.
        // This has to happen before SetStorage below, which gives the pointers away.
        if (!folder.empty() && config.storageChanged) {
            file = std::make_unique<HookedSettingsStorage>(std::move(file), config.storageChanged);
            saves = std::make_unique<HookedSaveStorage>(std::move(saves), config.storageChanged);
        }
        if (file) settings->SetStorage(std::move(file));
        // The places are kept beside the settings; without a data folder nothing is kept.
        PlaceKeeping::Install(
            w, config.saveOnFrame ? WorldSaver::Writer::Frame : WorldSaver::Writer::Thread);
        // Comes after PlaceKeeping::Install because the saver is used without a null check and
        // must exist by now.
        if (saves) w.GetService<WorldSaver>()->SetStorage(std::move(saves));
    }
    if (config.testAds) {
        if (AdClient* ads = w.GetService<AdClient>()) {
            SimulatedAdConfig c;
            // An empty optional compares unequal to NotReachable, so without a network override
            // the simulated ads are online.
            c.offline = config.network == NetworkReachability::NotReachable;
            ads->SetNetwork(std::make_unique<SimulatedAdNetwork>(c));
        }
    }
    return world;
}

namespace {

// False for an empty string, so std::stoi in OpenScene never gets one. "-1" is not all digits
// either and is looked up as a scene name.
bool AllDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An entry that is not an object yields c.end(), which the next test treats as no match, so odd
// component lists give false rather than an error.
bool ListsMarker(const Json& object) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return false;
    return std::any_of(it->begin(), it->end(), [](const Json& c) {
        auto type = c.is_object() ? c.find("type") : c.end();
        return type != c.end() && *type == Persistent::kTypeName;
    });
}

// The marker on the root itself or on the template it is a copy of.
bool HasPersistentMarker(World& world, const Json& object) {
    if (!object.is_object()) return false;
    if (ListsMarker(object)) return true;
    auto prefab = object.find("prefab");
    if (prefab == object.end() || !prefab->is_string()) return false;
    std::string error;
    // Only one level is followed: the root object of the named template is searched, but not a
    // template that it names in turn. A template that cannot be read counts as unmarked and its
    // error text is dropped.
    const Json* t = world.assets().Json(AssetKind::Prefab, prefab->get<std::string>(), &error);
    if (!t || !t->is_object()) return false;
    auto root = t->find("object");
    return root != t->end() && ListsMarker(*root);
}

}  // namespace

// Works in two passes over the start scene: a trial build of everything, then a real build of just
// the marked roots that are not in the world yet.
LoadResult GameSetup::CreateSurvivors(World& world) {
    const std::string& start = world.project().startScene;
    if (!Assets::IsSafeName(start)) return {false, fmt::format("no scene named \"{}\"", start), {}};
    fs::path file = world.assets().root() / "scenes" / (start + ".json");
    const std::string fileName = file.filename().string();
    Json data;
    std::string error;
    if (!ReadJsonFile(file, JsonFileKind::Scene, data, error)) return {false, error, {}};
    // The whole start scene goes through the scene loader first, detached and then dropped, so a
    // fault anywhere in it (a survivor's template included) is the loader's one message.
    {
        LoadResult whole = SceneLoader(world).Build(data, fileName, SceneLoader::Kind::Scene);
        if (!whole.ok) return whole;
        world.Discard(whole.roots);
    }
    Json survivors = Json::array();
    // The objects list and each root's name are read without checks, relying on the trial build
    // having accepted the same data.
    for (const Json& root : data["objects"]) {
        if (!HasPersistentMarker(world, root)) continue;
        // A survivor that exists already (a second --scene switch) is not built twice.
        std::string name = root["name"].get<std::string>();
        // The match is by name alone, so any object already carrying a survivor's name keeps that
        // survivor from being built.
        if (world.Find(name)) continue;
        survivors.push_back(root);
    }
    if (survivors.empty()) return {true, {}, {}};
    // Built on their own: a survivor that leans on an object of the start scene is refused here.
    return world.InstantiateJson(Json{{"objects", std::move(survivors)}}, fileName);
}

LoadResult GameSetup::OpenScene(World& world, const std::string& scene) {
    const Project& project = world.project();
    std::string name = scene.empty() ? project.startScene : scene;
    int index = -1;
    if (AllDigits(name)) {
        // Six digits keep std::stoi within int, with 999999 the largest value it sees. The limit
        // is on length, so "0000003" is refused too.
        if (name.size() > 6) return {false, fmt::format("no scene at build index {}", name), {}};
        index = std::stoi(name);
        if (index >= static_cast<int>(project.buildList.size()))
            return {false,
                    fmt::format("no scene at build index {} (the build list has {})", index,
                                project.buildList.size()),
                    {}};
        // The index becomes its scene name so that the checks below cover both forms. With three
        // scenes in the list, "2" gets here and "3" has already been refused.
        name = project.buildList[static_cast<size_t>(index)];
    }
    // "farmyard" is a scene name, while "tests/data/drag.json" is a file path taken as given, not
    // looked up under the assets folder.
    bool isFile = name.ends_with(".json") || name.find('/') != std::string::npos;
    std::error_code ec;
    if (isFile && !fs::is_regular_file(name, ec))
        return {false, fmt::format("no scene file {}", name), {}};
    // A scene that does not exist gets no survivors either.
    if (!isFile && (!Assets::IsSafeName(name) ||
                    !fs::is_regular_file(world.assets().root() / "scenes" / (name + ".json"), ec)))
        return {false, fmt::format("no scene named \"{}\"", name), {}};
    // A file is compared by its stem, so "tests/data/drag.json" counts as "drag". A file anywhere
    // with the start scene's name gets no separate survivors.
    std::string sceneName = isFile ? fs::path(name).stem().string() : name;
    if (sceneName != project.startScene) {
        LoadResult s = CreateSurvivors(world);
        if (!s.ok) return {false, "the services that survive scene changes: " + s.error, {}};
    }
    // The survivors are in place before this load. A scene asked for by index is also loaded by
    // index, not by the name found for it.
    return index >= 0 ? world.LoadSceneNow(index) : world.LoadSceneNow(name);
}

}  // namespace clover
