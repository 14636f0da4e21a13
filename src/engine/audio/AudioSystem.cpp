#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

#include "engine/audio/SimulatedAudio.h"
#include "engine/core/World.h"

namespace clover {

AudioSystem::AudioSystem(World& world)
    : world_(world), backend_(std::make_unique<SimulatedAudio>(world.assets())) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // What the old backend plays is handed over: the window opens its mixer after the first
    // scene has started its music, and the music must go on. Each source starts again from the
    // beginning of its clip on the new backend (until then nothing was heard); overlapping
    // one-shots in flight are not carried over.
    std::vector<Ref<AudioSource>> playing;
    world_.ForEachComponent([&](Component& c) {
        if (auto* s = dynamic_cast<AudioSource*>(&c); s && s->isPlaying()) playing.emplace_back(s);
    });
    backend_ = std::move(backend);
    ++generation_;
    known_.clear();
    for (const Ref<AudioSource>& s : playing)
        if (AudioSource* source = s.Get(); source && source->isActiveAndEnabled()) source->Play();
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
