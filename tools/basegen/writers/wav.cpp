/*
 * Lays out a 44-byte header and the samples in memory and hands the whole to writeBytes. The put
 * helpers emit the low byte first, as RIFF wants, whatever the host's byte order.
 */
#include "writers/wav.h"

#include "writers/image.h"

namespace basegen {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    if (sampleRate <= 0 || samples.empty()) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field, so the file size less 8: 100 samples give 200 data bytes and
    // 236 here.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono: OpenAL places only mono buffers in space
    put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second for one channel of two-byte samples: 44100 becomes 88200.
    put32(out, static_cast<uint32_t>(sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return writeBytes(path, out.data(), out.size());
}

}  // namespace basegen
