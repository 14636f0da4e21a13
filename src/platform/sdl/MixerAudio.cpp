/*
 * Plays clips through SDL_mixer, with the low mixer channels set aside for sources and the rest
 * shared by one-shots. Play, PlayOneShot and Load all reach a clip through one cache keyed by
 * name, which remembers failures as well as decoded sound. Starts, loop changes and stops are
 * timed against the clock that Advance sets, so Advance has to run regularly: it also restarts
 * clips waiting to loop and lets OneShots expire its records.
 */
#include "platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace clover {

namespace {

// Open starts with both steps: channels 0 to 31 for sources and 32 to 47 for one-shots.
constexpr int kReservedStep = 32;
constexpr int kPoolStep = 16;

// Clamping comes first because Mix_Volume takes a negative number as a question, not a setting.
// 0.5 becomes 64 of 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// While the sound device is looked for, standard error goes nowhere: on a machine without a sound
// card the ALSA library writes a screenful of its own lines there, and the game says it once.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirected only when the old descriptor was saved; otherwise nothing could bring
        // standard error back.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

// The object is made only once both the audio subsystem and the device are open, since its
// destructor closes both. Earlier failures undo by hand what had been started.
std::unique_ptr<MixerAudio> MixerAudio::Open(Assets& assets, Log& log, std::string& error,
                                             int frequency) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const int opened =
        frequency > 0
            ? Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, 2, 1024, nullptr, 0)
            : Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);  // the device may choose its own rate
    if (opened != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> mixer(new MixerAudio(assets, log));
    int channels = 2;
    Uint16 format = AUDIO_S16SYS;
    // The device may have picked another rate or format, so the real one is asked for. 44100 Hz, 2
    // channels and 16 bits give 176400 bytes a second, from which Load works out clip lengths.
    if (Mix_QuerySpec(&mixer->frequency_, &format, &channels) != 0)
        mixer->bytesPerSecond_ = mixer->frequency_ * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    mixer->Grow(kReservedStep, kPoolStep);
    return mixer;
}

MixerAudio::MixerAudio(Assets& assets, Log& log) : assets_(assets), log_(log) {}

MixerAudio::~MixerAudio() {
    // Everything is silenced before the chunks are freed, as a playing channel reads from its
    // chunk.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL_mixer reserves channels from 0 upwards, so new reserved ones are taken from the front of the
// pool and the total grows to make up for it. With 32 reserved of 48, Grow(32, 0) gives 64 of 80:
// channels 32 to 47 change sides and the pool is still 16, now 64 to 79. The resize can move
// reserved_, so no reference into it may be kept across this call.
void MixerAudio::Grow(int reserved, int pool) {
    int newReserved = reservedCount_ + reserved;
    int newTotal = total_ + reserved + pool;
    Mix_AllocateChannels(newTotal);
    // Pool channels that become reserved end the one-shots they were playing.
    for (int c = reservedCount_; c < newReserved && c < total_; ++c) {
        Mix_HaltChannel(c);
        shots_.ForgetVoice(c);
    }
    Mix_ReserveChannels(newReserved);
    reservedCount_ = newReserved;
    total_ = newTotal;
    reserved_.resize(reservedCount_);
}

// The result is never nullptr, but its chunk may be; callers check that before playing.
MixerAudio::Clip* MixerAudio::Find(const AudioClipRef& clip) {
    auto it = clips_.find(clip.name);
    if (it != clips_.end()) return &it->second;
    std::string ignored;
    static_cast<void>(Load(clip, ignored));  // a clip that cannot be read plays silence
    return &clips_[clip.name];
}

bool MixerAudio::Load(const AudioClipRef& clip, std::string& error) {
    if (auto it = clips_.find(clip.name); it != clips_.end()) {
        if (!it->second.chunk) error = "it could not be read before";
        return it->second.chunk != nullptr;
    }
    // The entry is made before the file is tried, so a failure stays in the map with no chunk and
    // later calls return without going to the disk again.
    Clip& c = clips_[clip.name];
    auto file = assets_.Resolve(AssetKind::AudioClip, clip.name, &error);
    if (!file) return false;
    if (file->extension() != ".wav") {
        error = "only its recipe " + file->string() + " exists (the sounds are not built)";
        return false;
    }
    // The file is closed here: SDL_mixer 2.6 leaks it when it cannot read the sound.
    SDL_RWops* rw = SDL_RWFromFile(file->string().c_str(), "rb");
    c.chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!c.chunk) {
        error = Mix_GetError();
        return false;
    }
    // The loaded sound is already converted to the opened format, so its byte count divides
    // directly: 88200 bytes at 176400 a second last 0.5 s.
    c.seconds = bytesPerSecond_ > 0 ? static_cast<double>(c.chunk->alen) / bytesPerSecond_ : 0;
    return true;
}

int MixerAudio::ReserveChannel() {
    for (int c = 0; c < reservedCount_; ++c)
        if (!reserved_[c].inUse) {
            reserved_[c] = {};
            reserved_[c].inUse = true;
            return c;
        }
    // The first new channel has the old count as its number, so it is read before Grow changes it.
    int c = reservedCount_;
    Grow(kReservedStep, 0);
    reserved_[c].inUse = true;
    return c;
}

void MixerAudio::ReleaseChannel(int channel) {
    if (!Valid(channel)) return;
    Stop(channel);
    // Cleared after stopping, because Valid turns away a channel that is no longer in use.
    reserved_[channel] = {};
}

void MixerAudio::Play(int channel, const AudioClipRef& clip, float volume, bool loop) {
    if (!Valid(channel)) return;
    Reserved& r = reserved_[channel];
    Clip* c = Find(clip);
    Mix_HaltChannel(channel);
    // The state is recorded even for an unreadable clip, which then has length 0 and never sounds.
    r.clip = clip.name;
    r.started = now_;
    r.length = c->seconds;
    r.loop = loop;
    r.wantsLoop = false;
    if (!c->chunk) return;
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, c->chunk, loop ? -1 : 0);
}

void MixerAudio::PlayOneShot(int channel, const AudioClipRef& clip, float volume) {
    if (!Valid(channel)) return;
    Clip* c = Find(clip);
    if (!c->chunk) return;
    // -1 picks a free channel outside the reserved ones.
    int used = Mix_PlayChannel(-1, c->chunk, 0);
    if (used < 0) {
        // Every pool channel sounds: make more rather than drop the sound.
        int first = total_;
        Grow(0, kPoolStep);
        used = Mix_PlayChannel(first, c->chunk, 0);
    }
    if (used < 0) {
        log_.Trace("Sound \"{}\" not played: {}", clip.name, Mix_GetError());
        return;
    }
    // The channel is known only now, and it still has the volume of its previous sound.
    Mix_Volume(used, MixVolume(volume));
    shots_.ForgetVoice(used);  // what the free channel played before has ended
    shots_.Add({channel, used, clip.name, now_, c->seconds});
}

// Spares what began less than `seconds` ago, but never a loop or a clip waiting to become one.
// With 0.1 at time 5.0, a clip started at 4.95 plays on and one started at 4.8 is cut; with 0 the
// source's own clip is always halted.
void MixerAudio::StopSparing(int channel, double seconds) {
    if (!Valid(channel)) return;
    Reserved& r = reserved_[channel];
    bool spare = !r.loop && !r.wantsLoop && now_ - r.started < seconds && Mix_Playing(channel);
    if (!spare) {
        Mix_HaltChannel(channel);
        r.clip.clear();
        r.wantsLoop = false;
    }
    for (int voice : shots_.Take(channel, now_ - seconds)) Mix_HaltChannel(voice);
}

namespace {
bool MixerShotPlaying(const OneShots::Shot& s) {
    return Mix_Playing(s.voice) != 0;
}
}  // namespace

bool MixerAudio::IsPlaying(int channel) const {
    if (!Valid(channel)) return false;
    // A clip waiting to loop counts as playing, which covers the gap between the end of its pass
    // and the next Advance.
    if (Mix_Playing(channel) || reserved_[channel].wantsLoop) return true;
    return shots_.AnySounding(channel, MixerShotPlaying);
}

// Reaches only the source's own channel; one-shots keep the volume they were fired with.
void MixerAudio::SetVolume(int channel, float volume) {
    if (Valid(channel)) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudio::SetLoop(int channel, bool loop) {
    if (!Valid(channel)) return;
    Reserved& r = reserved_[channel];
    if (r.loop == loop || r.clip.empty() || !Mix_Playing(channel)) {
        r.loop = loop;
        return;
    }
    if (!loop) {
        // The mixer cannot change a playing loop: the current pass is allowed to finish.
        double into = r.length > 0 ? std::fmod(now_ - r.started, r.length) : 0;
        int ms = static_cast<int>(std::ceil((r.length - into) * 1000));
        // At least 1 ms, since SDL_mixer takes 0 as no time limit and the loop would go on.
        Mix_ExpireChannel(channel, std::max(1, ms));
        r.loop = false;
    } else {
        r.wantsLoop = true;  // Advance starts it again, looping, when this pass ends
    }
}

void MixerAudio::Advance(double realTime) {
    now_ = realTime;
    shots_.Expire(MixerShotPlaying);
    for (int c = 0; c < reservedCount_; ++c) {
        Reserved& r = reserved_[c];
        if (!r.inUse || !r.wantsLoop || Mix_Playing(c)) continue;
        r.wantsLoop = false;
        Clip* clip = Find(AudioClipRef(r.clip));
        if (!clip->chunk) continue;
        r.loop = true;
        // The new loop counts its passes from here, which SetLoop needs to find the end of one.
        // The volume is not set again: the mixer channel keeps it.
        r.started = now_;
        Mix_PlayChannel(c, clip->chunk, -1);
    }
}

// A name appears once for each channel sounding it, so it can repeat. A clip between its pass and
// its restart is left out, though IsPlaying counts it.
std::vector<std::string> MixerAudio::Playing() const {
    std::vector<std::string> out;
    for (int c = 0; c < reservedCount_; ++c)
        if (reserved_[c].inUse && !reserved_[c].clip.empty() && Mix_Playing(c))
            out.push_back(reserved_[c].clip);
    shots_.AppendSounding(out, MixerShotPlaying);
    return out;
}

}  // namespace clover
