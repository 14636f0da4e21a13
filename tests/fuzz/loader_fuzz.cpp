// The loaders' fuzz smoke: damaged copies of the game's own files, from a fixed seed, through the
// same reading paths the game uses. Nothing may crash, hang or trip a sanitizer; a refused file
// must say why, and a damaged settings file must never be lost.
//
//   clover_fuzz KIND [--seed N] [--iterations N] [--seconds S]
//
// KIND: scene, template, clip, project, settings, script or save (a place's save). It stops after
// the iterations or the seconds, whichever come first, and says how many it ran; the input being
// tried is always in the file it names at the start, so a crash leaves it behind.

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Mutator.h"
#include "app/GameSetup.h"
#include "app/PointerFeed.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "engine/EngineTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneLoader.h"
#include "engine/save/WorldSaver.h"
#include "game/GameTypes.h"
#include "game/PlaceKeeping.h"
#include "items/DragAndDropBrimlo.h"
#include "items/GroundDetect.h"
#include "platform/device/SaveFolder.h"
#include "platform/device/SettingsFile.h"

using namespace clover;
namespace fs = std::filesystem;

namespace {

// Reads the bytes as they are, since the callers compare the result with the damaged text byte for
// byte. A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the text has left this process's
// buffers before the caller goes on to load it.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::vector<fs::path> Files(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().extension() == extension) out.push_back(e.path());
    // A directory lists its files in no fixed order. Sorted, the same draw from the mutator picks
    // the same file on every run of a seed.
    std::sort(out.begin(), out.end());
    return out;
}

// Ends by abort, so a broken rule looks like a crash to whoever started the run. Nothing is
// unwound and main's last lines are not reached, so the input file stays on disk.
[[noreturn]] void Broken(const std::string& what) {
    fmt::print(stderr, "clover_fuzz: {}\n", what);
    std::abort();
}

// The world's seed is fixed and separate from the mutator's: --seed changes the damage and leaves
// the world's configuration alone.
std::unique_ptr<World> MakeWorld(const fs::path& dataDir = {}) {
    GameConfig config;
    config.consoleLog = false;
    config.seed = 1;
    config.dataDir = dataDir.string();
    std::string error;
    auto world = GameSetup::CreateWorld(config, error);
    if (!world) Broken("no world: " + error);
    return world;
}

// A script's host that stops after a budget of frames, so a damaged script stays short.
class BudgetHost : public ScriptHost {
  public:
    BudgetHost(Session& s, int frames) : session_(s), left_(frames) {}
    World& world() override { return session_.world(); }
    // The budget is spent before the frame runs. With a budget of 90, the 90th call brings left_
    // to 0 and Stopped() answers true from then on.
    void Frame() override {
        --left_;
        session_.Frame();
    }
    void PointerDown(Vec2 p) override { session_.PointerDown(p); }
    void PointerMove(Vec2 p) override { session_.PointerMove(p); }
    void PointerUp(Vec2 p) override { session_.PointerUp(p); }
    void BackKey() override { session_.BackKey(); }
    bool Screenshot(const fs::path& f, std::string& e) override {
        return session_.Screenshot(f, e);
    }
    bool Dump(const fs::path& f, std::string& e) override { return session_.Dump(f, e); }
    bool Stopped() override { return left_ <= 0 || session_.Stopped(); }
    fs::path OutputFolder() const override { return session_.OutputFolder(); }

  private:
    Session& session_;
    int left_;
};

// What the steps share. The mutator's state runs on from one input to the next, so the 500th input
// of a seed is reached only through the 499 before it.
struct Run {
    fs::path assets = CLOVER_ASSETS_DIR;
    fs::path work;     // this run's own folder
    fs::path current;  // the input being tried
    fuzz::Mutator mutate;
    std::vector<nlohmann::json> bases;  // the real files, parsed
    std::vector<std::string> texts;     // or as text (scripts)
    std::vector<std::string> places;    // the place of each base (saves)
    // One world serves all the inputs of the scene, template, clip and script kinds. It stays null
    // for the others, whose steps must not touch it.
    std::unique_ptr<World> world;
    long accepted = 0;  // inputs the game took (the rest it refused)

    explicit Run(uint64_t seed) : mutate(seed) {}

    void LoadBases(const std::vector<fs::path>& files) {
        for (const fs::path& f : files) {
            nlohmann::json j;
            std::string error;
            // The starting files are undamaged, so a refusal here is a fault of the set-up and
            // ends the run instead of leaving the file out.
            if (!ReadJsonFile(f, JsonFileKind::Scene, j, error)) Broken(error);
            bases.push_back(std::move(j));
        }
        // Below(0) gives 0, so with an empty list NextJson would read bases[0] past the end.
        if (bases.empty()) Broken("no files to start from");
    }
    std::string NextJson() { return mutate.MutateJson(bases[mutate.Below(bases.size())]); }
    // Each step calls this before it loads anything, so that a crash in the loader finds the input
    // already on disk.
    void Keep(const std::string& text) { WriteText(current, text); }
    // Called for inputs that were taken as well: ok adds 1 to the count and a refusal adds 0. A
    // refusal must bring a text in `error`, or the run ends.
    void Refused(bool ok, const std::string& error, const std::string& what) {
        if (!ok && error.empty()) Broken(what + " refused without a reason");
        accepted += ok;
    }
};

void Scene(Run& r) {
    std::string text = r.NextJson();
    r.Keep(text);
    // Loads the file Keep has just written, so reading from disk is tried along with the building
    // of the scene.
    LoadResult l = r.world->LoadSceneNow(r.current.string());
    r.Refused(l.ok, l.error, "a scene");
    if (l.ok)
        for (int i = 0; i < 3; ++i) r.world->Frame(1.0f / 60);
}

void Template(Run& r) {
    std::string text = r.NextJson();
    r.Keep(text);
    nlohmann::json data;
    std::string error;
    // Parsed from memory; the kept file only serves to repeat a crash. Text that is not JSON ends
    // here as an ordinary refusal and never reaches the loader.
    if (!ParseJsonText(text, "Fuzz.json", data, error))
        return r.Refused(false, error, "a template");
    SceneLoader loader(*r.world);
    LoadResult l = loader.Build(data, "Fuzz.json", SceneLoader::Kind::Template);
    r.Refused(l.ok, l.error, "a template");
    if (!l.ok) return;
    // The Refs are taken before Commit and before the first frame. Afterwards they can tell which
    // copies are gone, which the list in `l.roots` could not be relied on to do.
    std::vector<Ref<GameObject>> made(l.roots.begin(), l.roots.end());
    r.world->Commit(l.roots, nullptr, false);
    r.world->Frame(1.0f / 60);
    // A copy may destroy itself (a second sound service does).
    for (const Ref<GameObject>& o : made)
        if (o) r.world->Destroy(*o.Get());
    // One more frame after the destroying, so that trouble from something still pointing at a copy
    // shows up with this input and not with the next one in the same world.
    r.world->Frame(1.0f / 60);
}

void Clip(Run& r) {
    std::string text = r.NextJson();
    r.Keep(text);
    nlohmann::json data;
    std::string error;
    AnimationClip clip;
    // Parse runs only on text that was valid JSON, and `error` holds the reason of whichever of
    // the two refused.
    bool ok = ParseJsonText(text, "Fuzz.json", data, error) &&
              AnimationClip::Parse(data, clip, error, &r.world->assets());
    r.Refused(ok, error, "a clip");
    if (!ok) return;
    // Samples each numeric track at its start, middle and end and once past the end: a clip of
    // length 2 is asked at 0, 1, 2 and 3. The values are thrown away, as only a crash or a
    // sanitizer report counts.
    for (const ClipTrack& t : clip.tracks)
        if (!t.numbers.empty())
            for (float at : {0.0f, clip.length * 0.5f, clip.length, clip.length + 1})
                (void)t.NumberAt(at);
}

void ProjectFile(Run& r) {
    r.Keep(r.NextJson());
    Project p;
    std::string error;
    bool ok = Project::Load(r.current, p, error);
    r.Refused(ok, error, "project.json");
    // A project may be valid with nothing in its build list, and then there is no scene 0 to load
    // below.
    if (!ok || p.buildList.empty()) return;
    // Built by hand because the project itself is the damaged input. The types and services go in
    // before the load, since the scene's components are looked up by type name.
    World w(std::move(p), Assets(r.assets, CLOVER_SOUND_DIR));
    RegisterEngineTypes(w.types());
    RegisterGameTypes(w.types());
    InstallEngineServices(w);
    // A scene that does not load is no fault here, because a damaged build list may name one that
    // does not exist.
    if (w.LoadSceneNow(0).ok)
        for (int i = 0; i < 2; ++i) w.Frame(1.0f / 60);
}

void Settings(Run& r) {
    fs::path folder = r.work / "data";
    // Emptied for each input, so a copy found further down can only come from this one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // One input in three is damaged twice, first as values and then as bytes, so files that are
    // not JSON at all turn up as well.
    std::string text = r.mutate.OneIn(3) ? r.mutate.MutateBytes(r.NextJson()) : r.NextJson();
    r.Keep(text);
    WriteText(folder / SettingsFile::kFileName, text);
    SettingsFile file(folder);
    SettingsValues values;
    std::string error;
    bool ok = file.Load(values, error);
    r.Refused(ok, error, "a settings file");
    if (!ok) {
        // Kept aside whole, never lost.
        bool kept = false;
        // Looks at what each file holds and not at its name, so the check passes whether the text
        // was left in place or moved, as long as it is whole.
        for (const auto& e : fs::directory_iterator(folder))
            kept = kept || ReadText(e.path()) == text;
        if (!kept) Broken("a damaged settings file was lost: " + error);
    }
    values["ConsentSet"] = 1;
    // `ok` is still the answer of Load. A failed write breaks the run only when the file had been
    // taken; after a refusal its result is let go.
    if (!file.Save(values, error) && ok) Broken("a settings file could not be written: " + error);
}

void ScriptFile(Run& r) {
    std::string text = r.mutate.MutateScript(r.texts[r.mutate.Below(r.texts.size())]);
    r.Keep(text);
    Script script;
    std::string error;
    bool ok = Script::Parse(text, "fuzz.script", script, error);
    r.Refused(ok, error, "a script");
    if (!ok) return;
    // Each script starts from a freshly loaded house, so what an earlier script did there does not
    // carry over. The scene is undamaged, so failing to load it is a fault.
    LoadResult l = r.world->LoadSceneNow("house");
    if (!l.ok) Broken(l.error);
    Session::Settings settings;
    // A tiny picture of the usual 16:9 shape keeps the screenshots a script asks for cheap.
    settings.pictureWidth = 64;
    settings.pictureHeight = 36;
    settings.outputFolder = r.work / "out";
    fs::create_directories(settings.outputFolder);
    Session session(*r.world, settings, PointerFeed::Scripted(*r.world));
    BudgetHost host(session, 90);
    ScriptRunner runner(host);
    // A damaged script may well fail halfway through; it only has to say why.
    if (!runner.Run(script, error) && error.empty())
        Broken("a script run stopped without a reason");
}

// Every place's save as the game writes it after a busy visit: every item moved a little, one of
// each of the place's templates made under the free items' parent.
void LoadSaveBases(Run& r) {
    Project project;
    std::string error;
    if (!Project::Load(r.assets / "project.json", project, error)) Broken(error);
    fs::path data = r.work / "bases";
    for (const std::string& scene : project.buildList) {
        // Each place starts from an empty folder, so its base holds this visit and nothing of an
        // earlier one.
        fs::remove_all(data);
        {
            // The inner block ends the world before its save is read back and before the next pass
            // clears the folder under it.
            std::unique_ptr<World> w = MakeWorld(data);
            // Scenes that are not places, such as a menu, have no save to damage and are passed
            // over.
            if (!w->LoadSceneNow(scene).ok || !PlaceKeeping::IsPlace(*w)) continue;
            w->Frame(1.0f / 60);
            for (GroundDetect* g : w->FindObjectsOfType<GroundDetect>()) {
                Transform& t = g->transform();
                // An item at (100, -300, 0) goes to (107, -297, 0), so its place differs from the
                // one in the scene.
                t.SetLocalPosition(t.localPosition() + Vec3(7, 3, 0));
            }
            // Null in a place without this controller; the base is then made from the moved items
            // alone.
            const DragAndDropBrimlo* d = w->FindObjectOfType<DragAndDropBrimlo>();
            for (const char* name : {"BarnEgg", "BarnChick", "BarnWool", "Loaf", "Tool",
                                     "FirewoodLeft", "FirewoodRight"})
                if (d && d->ItemParent)
                    w->Instantiate(PrefabRef{name}, &d->ItemParent->transform());
            for (int i = 0; i < 3; ++i) w->Frame(1.0f / 60);
            if (!w->GetService<WorldSaver>()->Flush()) Broken("a base save was not written");
        }
        const fs::path file = SaveFolder(data).FileOf(scene);
        nlohmann::json doc;
        if (!ReadJsonFile(file, JsonFileKind::Save, doc, error)) Broken(error);
        // The two lists grow together, so that one index finds both a save and the scene it
        // belongs to.
        r.bases.push_back(std::move(doc));
        r.places.push_back(scene);
    }
    if (r.bases.empty()) Broken("no place to start from");
}

// The places' saves set aside in `folder`, by name.
std::vector<fs::path> SetAside(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(e.path());
    return out;
}

// A damaged save of a place, entered: the place plays, a refused save is kept aside whole, and
// what the game then writes it takes back at the next visit.
void PlaceSaveFile(Run& r) {
    // Drawn once and used for both lists: a save put under another place's name would test
    // something else.
    const size_t base = r.mutate.Below(r.bases.size());
    const std::string& place = r.places[base];
    std::string text = r.mutate.MutateJson(r.bases[base]);
    if (r.mutate.OneIn(4)) text = r.mutate.MutateBytes(text);
    r.Keep(text);
    const fs::path data = r.work / "data";
    fs::remove_all(data);
    SaveFolder folder(data);
    // WriteText does not report a failed open, so without this folder the place would start with
    // no save and the input would go untested.
    fs::create_directories(folder.folder());
    WriteText(folder.FileOf(place), text);
    {
        std::unique_ptr<World> w = MakeWorld(data);
        w->log().SetCapture(true);
        if (!w->LoadSceneNow(place).ok) Broken("the place did not load");
        for (int i = 0; i < 30; ++i) w->Frame(1.0f / 60);
        const std::vector<fs::path> aside = SetAside(folder.folder());
        // Loading the scene succeeds whether or not its save was any good, so a refusal is read
        // off the folder: a file set aside means the save was turned down.
        const bool refused = !aside.empty();
        if (refused && (aside.size() != 1 || ReadText(aside[0]) != text))
            Broken("a refused save was not kept aside whole");
        if (refused && w->log().ErrorCount() == 0) Broken("a save was set aside without a word");
        r.accepted += !refused;
        // Asked after a refusal too: a bad save must not keep the place from being saved from then
        // on.
        if (!w->GetService<WorldSaver>()->Flush()) Broken("the place could not be saved");
    }
    // Clears what the first visit set aside, so a file found after the second visit can only be a
    // save the game wrote itself.
    for (const fs::path& p : SetAside(folder.folder())) fs::remove(p);
    std::unique_ptr<World> again = MakeWorld(data);
    if (!again->LoadSceneNow(place).ok) Broken("the place did not load again");
    again->Frame(1.0f / 60);
    if (!SetAside(folder.folder()).empty()) Broken("the game set aside a save it wrote itself");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fmt::print(stderr,
                   "usage: clover_fuzz scene|template|clip|project|settings|script|save "
                   "[--seed N] [--iterations N] [--seconds S]\n");
        return 2;
    }
    const std::string kind = argv[1];
    uint64_t seed = 1;
    long iterations = 1000000;
    double seconds = 60;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--seed")
            seed = std::stoull(value);
        else if (flag == "--iterations")
            iterations = std::stol(value);
        else if (flag == "--seconds")
            seconds = std::stod(value);
        else {
            fmt::print(stderr, "clover_fuzz: unknown option {}\n", flag);
            return 2;
        }
    }
    Run r(seed);
    // The process id keeps runs that go on at the same time out of each other's folders, which
    // matters because the folder is emptied first.
    r.work = fs::temp_directory_path() / fmt::format("clover-fuzz-{}-{}", kind, ::getpid());
    fs::remove_all(r.work);
    fs::create_directories(r.work);
    std::function<void(Run&)> step;
    if (kind == "scene") {
        r.LoadBases(Files(r.assets / "scenes", ".json"));
        r.current = r.work / "fuzz.json";
        step = Scene;
    } else if (kind == "template") {
        r.LoadBases(Files(r.assets / "prefabs", ".json"));
        r.current = r.work / "Fuzz.json";
        step = Template;
    } else if (kind == "clip") {
        r.LoadBases(Files(r.assets / "clips", ".json"));
        r.current = r.work / "Fuzz.json";
        step = Clip;
    } else if (kind == "project") {
        r.LoadBases({r.assets / "project.json"});
        r.current = r.work / "project.json";
        step = ProjectFile;
    } else if (kind == "settings") {
        // These bases are written out here instead of being read from the assets, so LoadBases is
        // not used.
        r.bases = {nlohmann::json{{"ConsentSet", 1}},
                   nlohmann::json{{"ConsentSet", 0}, {"Volume", 3}}};
        r.current = r.work / "input.json";
        step = Settings;
    } else if (kind == "script") {
        for (const fs::path& f : Files(fs::path(CLOVER_TEST_DIR) / "e2e", ".script"))
            r.texts.push_back(ReadText(f));
        r.texts.push_back(ReadText(r.assets / "demo" / "demo.script"));
        r.current = r.work / "fuzz.script";
        step = ScriptFile;
    } else if (kind == "save") {
        // Plays through the places once before the clock starts, so making the bases does not
        // count against --seconds.
        LoadSaveBases(r);
        r.current = r.work / "save.json";
        step = PlaceSaveFile;
    } else {
        fmt::print(stderr, "clover_fuzz: unknown kind \"{}\"\n", kind);
        return 2;
    }
    // The project and save steps build a world for each input and the settings step needs none, so
    // they are spared this one.
    if (kind != "project" && kind != "settings" && kind != "save") r.world = MakeWorld();
    fmt::print("clover_fuzz {}: seed {}, the input being tried is {}\n", kind, seed,
               r.current.string());
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < iterations; ++done) {
        // The time is looked at between inputs only. An input under way is finished, so a run can
        // go a little over its seconds.
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() >= seconds) break;
        step(r);
    }
    fmt::print("clover_fuzz {}: {} damaged files ({} taken, the rest refused), none crashed\n",
               kind, done, r.accepted);
    // Reached only when no input aborted the run, so clearing the folder here loses nothing needed
    // to repeat a crash.
    fs::remove_all(r.work);
    return 0;
}
