#pragma once
// A child's visits to one place, in this process: a world that keeps its places in a save store
// that outlives it (the data folder of a real run), the pointer, leaving for the bus stop and
// coming back, and the game closed and started again.
//
//   PlaceVisit v("house");
//   v.Tap(v.Path("Piano"));  v.Wait(1);  v.LeaveAndComeBack();  v.Restart();

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/Collider2D.h"
#include "engine/save/MemorySaveStorage.h"
#include "engine/save/WorldSaver.h"
#include "game/PlaceKeeping.h"
#include "shell/LoadingScene.h"

namespace clover::test {

// The place's saves, shared by every world of one test: each world's saver owns one of these.
class SharedSaves : public SaveStorage {
  public:
    explicit SharedSaves(std::shared_ptr<MemorySaveStorage> store) : store_(std::move(store)) {}
    ReadResult Load(const std::string& p, std::string& t, std::string& e) override {
        return store_->Load(p, t, e);
    }
    bool Save(const std::string& p, const std::string& t, std::string& e) override {
        return store_->Save(p, t, e);
    }
    bool SetAside(const std::string& p, std::string& e) override { return store_->SetAside(p, e); }
    bool ClearAll(std::string& e) override { return store_->ClearAll(e); }
    std::string Describe(const std::string& p) const override { return store_->Describe(p); }

  private:
    std::shared_ptr<MemorySaveStorage> store_;
};

class PlaceVisit {
  public:
    static constexpr const char* kContent = "Canvas/Scroll View/Content/";

    explicit PlaceVisit(std::string scene, std::shared_ptr<MemorySaveStorage> saves = nullptr)
        : scene_(std::move(scene)),
          saves_(saves ? std::move(saves) : std::make_shared<MemorySaveStorage>()) {
        Start();
    }

    World& world() { return w_->world(); }
    TestWorld& test() { return *w_; }
    const std::shared_ptr<MemorySaveStorage>& saves() const { return saves_; }
    std::string Path(const std::string& underContent) const { return kContent + underContent; }

    void Frames(int n) { w_->Frames(n); }
    void Wait(float seconds) { w_->Seconds(seconds); }

    // Where a tap on the object lands: the middle of its collider, or its position.
    Vec2 PointOf(const GameObject& o) const {
        if (const Collider2D* c = o.GetComponent<Collider2D>()) {
            const ColliderShape s = c->Shape();
            return o.transform().WorldMatrix().Apply(s.offset);
        }
        return o.transform().position().xy();
    }
    Vec2 PointOf(const std::string& path) {
        GameObject* o = world().Find(path);
        EXPECT_TRUE(o) << "no " << path;
        return o ? PointOf(*o) : Vec2{};
    }
    void Tap(Vec2 at) {
        pointer().Press(at);
        Frames(1);
        pointer().Release(at);
        Frames(1);
    }
    void Tap(const std::string& path) { Tap(PointOf(path)); }
    // Presses at `from`, glides to `to` over `steps` frames and lets go.
    void Drag(Vec2 from, Vec2 to, int steps = 12) {
        pointer().Press(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            pointer().Move(Lerp(from, to, static_cast<float>(i) / steps));
            Frames(1);
        }
        pointer().Release(to);
        Frames(1);
    }
    void Drag(const std::string& item, const std::string& onto) {
        Drag(PointOf(item), PointOf(onto));
    }

    // Plays lines of the headless runner's script language (frames, wait, press, move, release,
    // drag, tap; objects are aimed at by their position, as the runner does).
    void Play(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> words;
            for (size_t i = 0; i < line.size();) {
                if (line[i] == ' ') {
                    ++i;
                } else if (line[i] == '#') {
                    break;
                } else if (line[i] == '"') {
                    const size_t end = line.find('"', i + 1);
                    words.push_back(line.substr(i + 1, end - i - 1));
                    i = end + 1;
                } else {
                    const size_t end = std::min(line.find(' ', i), line.size());
                    words.push_back(line.substr(i, end - i));
                    i = end;
                }
            }
            if (words.empty()) continue;
            const std::string& c = words[0];
            auto at = [&](size_t i) {
                if (GameObject* o = world().Find(words[i])) return o->transform().position().xy();
                char* end = nullptr;
                const float x = std::strtof(words[i].c_str(), &end);
                if (*end == 0 && i + 1 < words.size()) return Vec2{x, std::stof(words[i + 1])};
                ADD_FAILURE() << "no " << words[i];
                return Vec2{};
            };
            if (c == "frames") {
                Frames(std::stoi(words[1]));
            } else if (c == "wait") {
                Wait(std::stof(words[1]));
            } else if (c == "press" || c == "move") {
                last_ = at(1);
                c == "press" ? pointer().Press(last_) : pointer().Move(last_);
                Frames(1);
            } else if (c == "release") {
                pointer().Release(last_);
                Frames(1);
            } else if (c == "drag") {
                Drag(at(1), at(2), 10);
            } else if (c == "tap") {
                Tap(at(1));
            } else {
                ADD_FAILURE() << "no command " << c;
            }
        }
    }

    // A ride to the bus stop and back, through the loading screen both ways as the travel
    // buttons go (it stops the loops of the place left).
    void LeaveAndComeBack() {
        pointer().Release();
        const int place = world().buildIndex();
        Travel(2);
        Frames(3);
        Travel(place);
    }
    // The game closed now (the world ends) and started again with the same saves.
    void Restart() {
        w_.reset();
        Start();
    }

  private:
    void Start() {
        w_ = std::make_unique<TestWorld>();
        world().log().SetTraceOn(false);
        PlaceKeeping::Install(world());
        world().GetService<WorldSaver>()->SetStorage(std::make_unique<SharedSaves>(saves_));
        pointer_ = &world().GetService<Input>()->UseSource<ScriptedPointer>();
        Enter(scene_);
    }
    void Enter(const std::string& scene) {
        LoadResult r = world().LoadSceneNow(scene);
        ASSERT_TRUE(r.ok) << r.error;
        Frames(2);
    }
    ScriptedPointer& pointer() { return *pointer_; }
    // As a travel button does: the loading screen, which opens the place at `buildIndex`.
    void Travel(int buildIndex) {
        LoadingScene::sceneInd(world()) = buildIndex;
        world().RequestScene(LoadingScene::kBuildIndex);
        for (int i = 0; i < 600 && world().buildIndex() != buildIndex; ++i) Frames(1);
        ASSERT_EQ(world().buildIndex(), buildIndex) << "the loading screen did not open it";
        Frames(2);
    }

    std::string scene_;
    std::shared_ptr<MemorySaveStorage> saves_;
    std::unique_ptr<TestWorld> w_;
    ScriptedPointer* pointer_ = nullptr;
    Vec2 last_{};
};

}  // namespace clover::test
