#pragma once
// What OpenAL Soft plays, captured by its wave writer in a fresh copy of the
// test binary: the library reads its configuration once per process, and a
// test process already runs on the null device.
#include <string>
#include <vector>

namespace testsupport {

// Starts this binary again on the tests of gtestFilter, with
// childVariable=scenario and dirVariable=dir in its environment (every ALSOFT_
// variable of ours left out) and OpenAL Soft's wave writer recording stereo
// 32-bit float samples at 44100 Hz, without the output limiter, into
// dir/out.wav. The copy is expected to play its scenario once main has
// started (from a test environment's set-up, say) and leave. Waits for it and
// returns its exit code, or -1 when it could not be started or did not exit.
int runSelfRecordingWave(const char* childVariable, const char* dirVariable, const std::string& scenario,
                         const std::string& dir, const std::string& gtestFilter);

// A recorded WAV: 16-bit PCM or 32-bit float, interleaved, as -1..1 floats.
struct WaveRecording {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
};
bool readWaveRecording(const std::string& path, WaveRecording* out);

// The highest absolute sample, and the same in dB of full scale (-200 for silence).
float wavePeak(const std::vector<float>& samples);
double toDbfs(double level);

}  // namespace testsupport
