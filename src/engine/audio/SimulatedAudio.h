#pragma once
// The headless backend: no sound, a clock. A clip plays for its length (read from the header of its
// built WAV file; 1 s when only a recipe exists or the file cannot be read), a looping clip until
// stopped.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/OneShots.h"

namespace clover {

class Assets;

class SimulatedAudio : public AudioBackend {
  public:
    static constexpr double kDefaultClipLength = 1.0;

    // Clip files are found through `assets`, which must outlive the backend.
    explicit SimulatedAudio(Assets& assets) : assets_(assets) {}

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
    // The looping clips sounding now.
    std::vector<std::string> Looping() const;

    double now() const { return now_; }
    // Seconds; the default length when the clip has no readable WAV file.
    double ClipLength(const AudioClipRef& clip);
    float Volume(int channel) const;

    // Seconds of sound in a WAV file, or nothing when it is not a readable PCM WAV.
    static std::optional<double> WavLength(const std::string& file);

  private:
    struct Voice {
        std::string clip;
        double start = 0;
        double length = 0;
        float volume = 1;
        bool loop = false;
        bool Sounding(double t) const { return loop || t < start + length; }
    };
    struct Channel {
        std::optional<Voice> main;
    };
    OneShots::Sounding ShotSounding() const;
    Channel* Find(int channel);
    const Channel* Find(int channel) const;

    Assets& assets_;
    double now_ = 0;
    int nextChannel_ = 0;
    std::map<int, Channel> channels_;
    std::map<std::string, double> lengths_;
    OneShots shots_;
    int nextVoice_ = 0;
};

}  // namespace clover
