#pragma once
// What plays sound: the SDL mixer on a desktop, a simulated clock in tests and the headless run.
// Each AudioSource owns one reserved channel (Play restarts it); one-shots overlap on free channels
// but still belong to the source that fired them: Stop ends them too, and the source counts as
// playing while any of them sounds.

#include <string>
#include <vector>

#include "engine/core/AssetRef.h"

namespace clover {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Makes the clip known (reads or decodes its file). False, with the reason, when it cannot be
    // played; the other calls then treat it as a silent clip.
    [[nodiscard]] virtual bool Load(const AudioClipRef& clip, std::string& error) = 0;

    // A channel for one source, kept until ReleaseChannel.
    virtual int ReserveChannel() = 0;
    virtual void ReleaseChannel(int channel) = 0;

    // The clip from its start on the source's channel, replacing what the channel played.
    virtual void Play(int channel, const AudioClipRef& clip, float volume, bool loop) = 0;
    // The clip once, over whatever plays (the channel's own sound keeps playing).
    virtual void PlayOneShot(int channel, const AudioClipRef& clip, float volume) = 0;
    // Ends the channel's sound and its one-shots.
    void Stop(int channel) { StopSparing(channel, 0); }
    // Ends the channel's looping sound at once, and whatever else of it started `seconds` or more
    // ago; a sound played once that began more recently plays to its end (a button's sound across
    // a change of scene).
    virtual void StopSparing(int channel, double seconds) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    // Volume 0..1 of the channel's own sound (one-shots keep the volume they started with).
    virtual void SetVolume(int channel, float volume) = 0;
    virtual void SetLoop(int channel, bool loop) = 0;

    // Once a frame, with real seconds since the world started (sound ignores the time scale).
    virtual void Advance(double realTime) = 0;
    // Names of the clips sounding now, channel sounds and one-shots (the state dump).
    virtual std::vector<std::string> Playing() const = 0;
};

}  // namespace clover
