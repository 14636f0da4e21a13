#pragma once
// A sound player on an object: one clip with volume and loop, played from its start, stopped, or
// fired as overlapping one-shots. Sound runs on real time (the time scale does not slow it).

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace clover {

class AudioSystem;

class AudioSource : public Component {
  public:
    AudioClipRef clip;
    float volume = 1;  // 0..1
    bool loop = false;
    // Plays the clip each time the source becomes enabled and active (creation included).
    bool playOnAwake = true;
    bool mute = false;  // plays silently

    static void Describe(TypeBuilder<AudioSource>& b) {
        b.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("mute", &AudioSource::mute)
            .Op("Play", &AudioSource::Play)
            .Op("Stop", &AudioSource::Stop);
    }

    // From the start; nothing without a clip.
    void Play();
    // Once, overlapping what plays, at volume × volumeScale.
    void PlayOneShot(const AudioClipRef& shot, float volumeScale = 1);
    // Ends the clip and this source's one-shots.
    void Stop();
    // Ends a looping clip at once and what else started `seconds` or more ago; a sound played once
    // that began more recently plays to its end.
    void StopSparing(double seconds);
    // The clip or one of this source's one-shots sounds now.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Passes volume, mute and loop changes made to the fields on to the playing sound.
    void Update() override;

  private:
    AudioSystem* System() const;
    // The reserved channel (reserved on first use), or -1 when the world has no sound.
    int Channel();
    float EffectiveVolume() const { return mute ? 0.0f : volume; }

    int channel_ = -1;
    int generation_ = -1;
    float sentVolume_ = -1;
    bool sentLoop_ = false;
};

}  // namespace clover
