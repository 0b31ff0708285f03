#pragma once
// The generator's own random numbers: a fixed algorithm with fixed seeds, so
// content never depends on the C library's rand.
#include <cstdint>

namespace basegen {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next() {
        // splitmix64
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // 0 <= result < 1
    double uniform() { return next() * (1.0 / 4294967296.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // 0 <= result < n
    int below(int n) { return n > 0 ? static_cast<int>(uniform() * n) : 0; }
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t state_;
};

}  // namespace basegen
