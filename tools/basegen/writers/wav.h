#pragma once
// The one WAV writer: 16-bit signed PCM, mono, in a plain RIFF file.
#include <cstdint>
#include <string>
#include <vector>

namespace basegen {

// Writes samples (one channel) at the given rate; false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace basegen
