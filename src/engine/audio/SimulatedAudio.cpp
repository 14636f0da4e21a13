/*
 * Stands in for a sound device by comparing times: each sound keeps its start and length, and
 * whether it is heard follows from the clock value that Advance sets. Play and PlayOneShot stamp
 * sounds with that clock, so sounds started between two Advance calls share one start time. A
 * channel's own sound lives in the channel map and overlapping shots in a separate list tagged
 * with the channel number. Calls on a channel that is not reserved do nothing or report silence.
 */
#include "engine/audio/SimulatedAudio.h"

#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/Assets.h"

namespace clover {

namespace {

uint32_t U32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift, since a value of 128 or more shifted
    // by 24 does not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// Walks the chunks until the sound data, whose size divided by the byte rate gives the seconds:
// 176400 bytes at 88200 per second last 2 s. The format chunk has to come first, as it supplies
// the rate.
std::optional<double> SimulatedAudio::WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return std::nullopt;
    if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head + 8), 4) != "WAVE")
        return std::nullopt;
    uint32_t byteRate = 0;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
        std::string id(reinterpret_cast<char*>(chunk), 4);
        uint32_t size = U32(chunk + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            byteRate = U32(fmt + 8);
            if (U16(fmt + 2) == 0) return std::nullopt;  // no channels
            // Skips what is left of a longer format chunk plus its padding: a size of 17 leaves 1
            // + 1 = 2 bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            return static_cast<double>(size) / byteRate;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
        if (!in) return std::nullopt;
    }
}

bool SimulatedAudio::Load(const AudioClipRef& clip, std::string& error) {
    if (lengths_.count(clip.name)) return true;
    double length = kDefaultClipLength;
    auto file = assets_.Resolve(AssetKind::AudioClip, clip.name, &error);
    if (file && file->extension() == ".wav")
        if (auto l = WavLength(file->string())) length = *l;
    // Stored even when no file was found, so ClipLength then yields the default length.
    lengths_[clip.name] = length;
    return file.has_value();
}

double SimulatedAudio::ClipLength(const AudioClipRef& clip) {
    auto it = lengths_.find(clip.name);
    if (it != lengths_.end()) return it->second;
    std::string ignored;
    static_cast<void>(Load(clip, ignored));  // a clip that cannot be read is 0 s long
    return lengths_[clip.name];
}

int SimulatedAudio::ReserveChannel() {
    // Numbers are not reused, so a released channel's number cannot reach a later owner's sound.
    int id = nextChannel_++;
    channels_[id] = {};
    return id;
}

void SimulatedAudio::ReleaseChannel(int channel) {
    channels_.erase(channel);
    shots_.Take(channel);
}

SimulatedAudio::Channel* SimulatedAudio::Find(int channel) {
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

const SimulatedAudio::Channel* SimulatedAudio::Find(int channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

void SimulatedAudio::Play(int channel, const AudioClipRef& clip, float volume, bool loop) {
    if (Channel* c = Find(channel))
        c->main = Voice{clip.name, now_, ClipLength(clip), volume, loop};
}

void SimulatedAudio::PlayOneShot(int channel, const AudioClipRef& clip, float /*volume*/) {
    if (Find(channel)) shots_.Add({channel, nextVoice_++, clip.name, now_, ClipLength(clip)});
}

void SimulatedAudio::StopSparing(int channel, double seconds) {
    Channel* c = Find(channel);
    if (!c) return;
    // With 0.5 s spared at time 10, a sound begun at 9.7 plays on and one begun at 9.5 ends.
    if (c->main && (c->main->loop || now_ - c->main->start >= seconds)) c->main.reset();
    shots_.Take(channel, now_ - seconds);
}

OneShots::Sounding SimulatedAudio::ShotSounding() const {
    return [this](const OneShots::Shot& s) { return now_ < s.start + s.length; };
}

bool SimulatedAudio::IsPlaying(int channel) const {
    const Channel* c = Find(channel);
    if (!c) return false;
    if (c->main && c->main->Sounding(now_)) return true;
    return shots_.AnySounding(channel, ShotSounding());
}

void SimulatedAudio::SetVolume(int channel, float volume) {
    if (Channel* c = Find(channel); c && c->main) c->main->volume = volume;
}

void SimulatedAudio::SetLoop(int channel, bool loop) {
    Channel* c = Find(channel);
    if (!c || !c->main) return;
    if (c->main->loop && !loop) {
        // Leaving a loop lets the current pass finish.
        double len = c->main->length;
        // Moves the start to that of the current pass: start 2, length 3, time 10 gives 2 + 3 × 2
        // = 8, so the sound ends at 11. With the old start, the next Advance would drop it at
        // once.
        if (len > 0) c->main->start += len * std::floor((now_ - c->main->start) / len);
    }
    c->main->loop = loop;
}

float SimulatedAudio::Volume(int channel) const {
    const Channel* c = Find(channel);
    return c && c->main ? c->main->volume : 0.0f;
}

void SimulatedAudio::Advance(double realTime) {
    // Set first, because the expiry checks below read it.
    now_ = realTime;
    for (auto& [id, c] : channels_)
        if (c.main && !c.main->Sounding(now_)) c.main.reset();
    shots_.Expire(ShotSounding());
}

std::vector<std::string> SimulatedAudio::Looping() const {
    std::vector<std::string> out;
    for (const auto& [id, c] : channels_)
        if (c.main && c.main->loop) out.push_back(c.main->clip);
    return out;
}

std::vector<std::string> SimulatedAudio::Playing() const {
    std::vector<std::string> out;
    for (const auto& [id, c] : channels_)
        if (c.main && c.main->Sounding(now_)) out.push_back(c.main->clip);
    // Channel sounds come first, by channel number, then the shots; a clip sounding twice is
    // listed twice.
    shots_.AppendSounding(out, ShotSounding());
    return out;
}

}  // namespace clover
