/*
 * Builds words from single bytes by shifts, so alignment does not matter. Signed and float forms
 * pass through the unsigned 32-bit ones; the append forms add four bytes to a vector. Pointers
 * carry no length, so callers must supply the whole word.
 */
#pragma once
// The data files' little-endian words, read from and written to byte arrays
// whatever the machine's own order.
#include <cstdint>
#include <cstring>
#include <vector>

inline uint16_t readLe16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

inline uint32_t readLe32(const uint8_t* at) {
    // Each byte is widened first: as int, 0x80 << 24 would reach the sign bit.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

inline int32_t readLeInt32(const uint8_t* at) { return static_cast<int32_t>(readLe32(at)); }

inline float readLeFloat(const uint8_t* at) {
    const uint32_t bits = readLe32(at);
    float f;
    // Copies the bits unconverted: bytes 00 00 80 3F give 1.0f.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline void writeLe32(uint8_t* at, uint32_t v) {
    // Each cast keeps the low eight bits: 0x12345678 becomes 78 56 34 12.
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
    at[2] = static_cast<uint8_t>(v >> 16);
    at[3] = static_cast<uint8_t>(v >> 24);
}

inline void writeLeInt32(uint8_t* at, int32_t v) { writeLe32(at, static_cast<uint32_t>(v)); }

inline void writeLeFloat(uint8_t* at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    writeLe32(at, bits);
}

inline void appendLe32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t word[4];
    writeLe32(word, v);
    out.insert(out.end(), word, word + 4);
}

inline void appendLeInt32(std::vector<uint8_t>& out, int32_t v) { appendLe32(out, static_cast<uint32_t>(v)); }

inline void appendLeFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    appendLe32(out, bits);
}
