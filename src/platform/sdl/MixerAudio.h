#pragma once
// Sound through SDL2_mixer. Each source's reserved channel is one mixer channel of its own;
// one-shots play on the unreserved channels (the pool, grown when it is full) and are remembered as
// belonging to the source that fired them, so Stop and IsPlaying include them. Clip WAVs are
// decoded once.
//
//   std::string why;
//   if (auto mixer = MixerAudio::Open(world.assets(), world.log(), why))
//   audio.SetBackend(std::move(mixer));

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/OneShots.h"

struct Mix_Chunk;

namespace clover {

class Assets;
class Log;

class MixerAudio : public AudioBackend {
  public:
    // Opens the sound device in stereo at 44.1 kHz or the rate the device prefers, or, with
    // `frequency`, at exactly that rate (SDL converts to the device's as it plays). Every clip is
    // held decoded at the rate opened: the browser asks for 22.05 kHz, which keeps the sounds
    // small in its memory. nullptr with the reason when there is no device.
    static std::unique_ptr<MixerAudio> Open(Assets& assets, Log& log, std::string& error,
                                            int frequency = 0);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    [[nodiscard]] bool Load(const AudioClipRef& clip, std::string& error) override;
    int ReserveChannel() override;
    void ReleaseChannel(int channel) override;
    void Play(int channel, const AudioClipRef& clip, float volume, bool loop) override;
    void PlayOneShot(int channel, const AudioClipRef& clip, float volume) override;
    void StopSparing(int channel, double seconds) override;
    bool IsPlaying(int channel) const override;
    void SetVolume(int channel, float volume) override;
    void SetLoop(int channel, bool loop) override;
    void Advance(double realTime) override;
    std::vector<std::string> Playing() const override;

    int mixerChannels() const { return total_; }

  private:
    MixerAudio(Assets& assets, Log& log);
    struct Clip {
        Mix_Chunk* chunk = nullptr;  // nullptr: could not be read (plays as silence)
        double seconds = 0;
    };
    // A reserved mixer channel (index = the source's channel number).
    struct Reserved {
        bool inUse = false;
        std::string clip;
        double started = 0;  // real seconds
        double length = 0;
        bool loop = false;
        bool wantsLoop = false;  // SetLoop(true) on a clip started once: restarted when it ends
    };
    Clip* Find(const AudioClipRef& clip);
    void Grow(int reserved, int pool);
    bool Valid(int channel) const {
        return channel >= 0 && channel < reservedCount_ && reserved_[channel].inUse;
    }

    Assets& assets_;
    Log& log_;
    double now_ = 0;
    int frequency_ = 44100;
    int bytesPerSecond_ = 44100 * 4;
    int reservedCount_ = 0;
    int total_ = 0;
    std::vector<Reserved> reserved_;
    OneShots shots_;  // voices are mixer channels of the pool
    std::map<std::string, Clip> clips_;
};

}  // namespace clover
