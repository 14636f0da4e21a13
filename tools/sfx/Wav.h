#pragma once
// 16-bit mono PCM WAV at kSampleRate.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace clover::sfx {

// Samples in [-1, 1]; anything outside is clamped.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples);

// Writes through a temporary file and a rename, so a failed write leaves no partial file.
// Returns false with `error` filled on failure.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples,
              std::string& error);

}  // namespace clover::sfx
