/*
 * Turns the component's fields and calls into requests on one reserved channel. The channel number
 * is stored with the generation of the backend that issued it, and a number from an older backend
 * is ignored or replaced. Play, one-shots and Stop go through AudioSystem, which records them,
 * while later volume and loop changes go straight to the backend.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace clover {

AudioSystem* AudioSource::System() const {
    return world().GetService<AudioSystem>();
}

int AudioSource::Channel() {
    AudioSystem* sys = System();
    if (!sys) return -1;
    // Reserves on first use, and again after the backend was replaced, since the old number means
    // nothing to the new one.
    if (channel_ < 0 || generation_ != sys->backendGeneration()) {
        channel_ = sys->backend().ReserveChannel();
        generation_ = sys->backendGeneration();
    }
    return channel_;
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        world().log().Error("AudioSource on \"{}\": cannot play \"{}\" while disabled",
                            world().PathOf(&gameObject()), clip.name);
        return;
    }
    int ch = Channel();
    if (ch < 0) return;
    // Remembering what was sent lets Update pass on real changes only.
    sentVolume_ = EffectiveVolume();
    sentLoop_ = loop;
    System()->Play(ch, clip, sentVolume_, loop);
}

void AudioSource::PlayOneShot(const AudioClipRef& shot, float volumeScale) {
    if (!shot) return;
    if (!isActiveAndEnabled()) {
        world().log().Error("AudioSource on \"{}\": cannot play \"{}\" while disabled",
                            world().PathOf(&gameObject()), shot.name);
        return;
    }
    int ch = Channel();
    if (ch >= 0) System()->PlayOneShot(ch, shot, EffectiveVolume() * volumeScale);
}

void AudioSource::Stop() {
    StopSparing(0);
}

void AudioSource::StopSparing(double seconds) {
    int ch = Channel();
    if (ch >= 0) System()->Stop(ch, clip.name, seconds);
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = System();
    // Without the generation check, an old number could report the sound of another source on the
    // new backend.
    return sys && channel_ >= 0 && generation_ == sys->backendGeneration() &&
           sys->backend().IsPlaying(channel_);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // The check keeps a silent source from recording a Stop request. One-shots count as playing,
    // so they are ended too.
    if (isPlaying()) Stop();
}

void AudioSource::OnDestroy() {
    AudioSystem* sys = System();
    // A channel goes back only to the backend that issued it.
    if (sys && channel_ >= 0 && generation_ == sys->backendGeneration())
        sys->backend().ReleaseChannel(channel_);
    channel_ = -1;
}

void AudioSource::Update() {
    if (channel_ < 0) return;
    AudioSystem* sys = System();
    if (!sys || generation_ != sys->backendGeneration()) return;
    if (EffectiveVolume() != sentVolume_) {
        sentVolume_ = EffectiveVolume();
        sys->backend().SetVolume(channel_, sentVolume_);
    }
    if (loop != sentLoop_) {
        sentLoop_ = loop;
        sys->backend().SetLoop(channel_, loop);
    }
}

}  // namespace clover
