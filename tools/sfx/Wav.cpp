/*
 * Turns float samples into the bytes of a WAV file and puts them on disk. WriteWav encodes the
 * whole file in memory, writes it under a temporary name and moves it over the target only once
 * the write has succeeded. An existing target therefore stays as it was when writing fails.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "Recipe.h"

namespace clover::sfx {

namespace {

// WAV numbers are little-endian: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples) {
    constexpr uint16_t kChannels = 1, kBits = 16;
    constexpr uint16_t kBlockAlign = kChannels * kBits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * kBlockAlign);

    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts the bytes after this field: 3 samples make 6 data bytes, a size of 42 and a file of
    // 50 bytes.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, kChannels);
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * kBlockAlign);
    Put16(out, kBlockAlign);
    Put16(out, kBits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        const double clamped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
        const auto value = static_cast<int16_t>(std::lround(clamped * 32767.0));
        Put16(out, static_cast<uint16_t>(value));
    }
    return out;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples,
              std::string& error) {
    const std::vector<uint8_t> bytes = EncodeWav(samples);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing brings buffered write errors out before the check below.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The stream has been closed by the end of its scope, so the file is complete when it is
    // moved.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // Built before the removal, which overwrites ec.
        error = "cannot replace " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace clover::sfx
