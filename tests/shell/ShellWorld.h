#pragma once
// A world for the shell's scenes: the real splash, menu, loading and bus-stop scenes of the game,
// the simulated ad network, a chosen reachability and a scripted pointer.

#include <memory>
#include <string>

#include "TestWorld.h"
#include "ads/MobAdsNetwork.h"
#include "audio/AudioManager.h"
#include "engine/ads/AdClient.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/ui/Image.h"

namespace clover::test {

struct ShellWorld {
    explicit ShellWorld(
        NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork,
        SimulatedAdConfig ads = {.latency = 0.1}) {
        auto n = std::make_unique<SimulatedAdNetwork>(ads);
        net = n.get();
        w->GetService<AdClient>()->SetNetwork(std::move(n));
        device().OverrideReachability(network);
        pointer = &w->GetService<Input>()->UseSource<ScriptedPointer>();
    }

    TestWorld w;
    SimulatedAdNetwork* net = nullptr;
    ScriptedPointer* pointer = nullptr;

    Device& device() { return *w->GetService<Device>(); }
    AudioManager& audio() { return *AudioManager::Instance(w.world()); }
    MobAdsNetwork& ads() { return *MobAdsNetwork::Instance(w.world()); }
    // Loads a scene of the game now (with a frame, so that it has started).
    void Open(const std::string& scene) {
        LoadResult r = w->LoadSceneNow(scene);
        if (!r.ok) ADD_FAILURE() << r.error;
        w.Frames(1);
    }
    Image& ImageAt(std::string_view path) { return *w.Obj(path).GetComponent<Image>(); }
    const std::string& scene() { return w->sceneName(); }
    // Index of `name` in the soundService list (entry 0 is the music).
    size_t Entry(const std::string& name) {
        for (size_t i = 0; i < audio().sounds.size(); ++i)
            if (audio().sounds[i].name == name) return i;
        ADD_FAILURE() << "no sound " << name;
        return 0;
    }
    bool Playing(const std::string& name) { return audio().IsEntryPlaying(Entry(name)); }
};

}  // namespace clover::test
