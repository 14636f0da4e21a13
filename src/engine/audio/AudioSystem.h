#pragma once
// The world's sound: the backend in use (simulated until the app installs the mixer) and the record
// of every request the game made — (game time, "Play" | "PlaySingleShot" | "Stop", clip name) — for
// tests and the state dump. AudioSource talks to the backend only through this service.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Service.h"

namespace clover {

class World;

struct AudioRequest {
    double time = 0;   // scaled game seconds
    std::string kind;  // "Play", "PlaySingleShot" or "Stop"
    std::string name;  // the clip
};

class AudioSystem : public Service {
  public:
    // Starts with a SimulatedAudio backend.
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Replaces the backend (the app's mixer). Sources reserve their channels again lazily; every
    // source that was playing starts its clip again on the new backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // Bumped by SetBackend so sources know their channel belongs to an old backend.
    int backendGeneration() const { return generation_; }

    // Requests from sources; each one is recorded, then passed on. Unknown clips get one error
    // line ("Sound clip \"X\" cannot be played: ...") and play as silence of the default length.
    void Play(int channel, const AudioClipRef& clip, float volume, bool loop);
    void PlayOneShot(int channel, const AudioClipRef& clip, float volume);
    // `spareSeconds`: see AudioBackend::StopSparing (0 ends everything of the channel).
    void Stop(int channel, const std::string& clipName, double spareSeconds = 0);

    const std::vector<AudioRequest>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    // How many requests of a kind for a clip were made (tests).
    int CountRequests(const std::string& kind, const std::string& name) const;

    void OnPhase(FramePhase phase) override;

  private:
    void Known(const AudioClipRef& clip);
    void Record(const char* kind, const std::string& name);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    int generation_ = 0;
    std::vector<AudioRequest> requests_;
    std::set<std::string> known_;
};

}  // namespace clover
