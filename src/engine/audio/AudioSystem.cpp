#include "engine/audio/AudioSystem.h"

#include "engine/audio/SimulatedAudio.h"
#include "engine/core/World.h"

namespace clover {

AudioSystem::AudioSystem(World& world)
    : world_(world), backend_(std::make_unique<SimulatedAudio>(world.assets())) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_ = std::move(backend);
    ++generation_;
    known_.clear();
}

void AudioSystem::Known(const AudioClipRef& clip) {
    if (!known_.insert(clip.name).second) return;
    std::string error;
    if (!backend_->Load(clip, error))
        world_.log().Error("Sound clip \"{}\" cannot be played: {}", clip.name, error);
}

void AudioSystem::Record(const char* kind, const std::string& name) {
    requests_.push_back({world_.time().time(), kind, name});
}

void AudioSystem::Play(int channel, const AudioClipRef& clip, float volume, bool loop) {
    Record("Play", clip.name);
    Known(clip);
    backend_->Play(channel, clip, volume, loop);
}

void AudioSystem::PlayOneShot(int channel, const AudioClipRef& clip, float volume) {
    Record("PlaySingleShot", clip.name);
    Known(clip);
    backend_->PlayOneShot(channel, clip, volume);
}

void AudioSystem::Stop(int channel, const std::string& clipName, double spareSeconds) {
    Record("Stop", clipName);
    backend_->StopSparing(channel, spareSeconds);
}

int AudioSystem::CountRequests(const std::string& kind, const std::string& name) const {
    int n = 0;
    for (const AudioRequest& r : requests_)
        if (r.kind == kind && r.name == name) ++n;
    return n;
}

void AudioSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) backend_->Advance(world_.time().realtimeSinceStartup());
}

}  // namespace clover
