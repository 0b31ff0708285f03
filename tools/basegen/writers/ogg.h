#pragma once
// The one Ogg Vorbis writer (libvorbisenc, variable bit rate).
#include <string>
#include <vector>

namespace basegen {

// Encodes interleaved samples in -1..1 of 1 or 2 channels. quality is
// libvorbis's -0.1..1 scale; serial names the logical stream so that two runs
// give the same bytes.
bool writeOgg(const std::string& path, const std::vector<float>& interleaved, int channels,
              int sampleRate, float quality, int serial);

}  // namespace basegen
