#pragma once
// What OpenAL Soft plays, captured by its wave writer in a fresh copy of the
// test binary: the library reads its configuration once per process, and a
// test process already runs on the null device.
#include <string>
#include <vector>

namespace testsupport {

// How OpenAL Soft's wave writer records: stereo at 44100 Hz, either 32-bit
// float samples without the output limiter (the mix itself) or 16-bit ones
// with it, as a player's output has them.
enum class WaveSamples { Float32, Int16 };

// Writes dir/alsoft.conf, which has the wave writer record into dir/out.wav.
bool writeWaveConf(const std::string& dir, WaveSamples samples);

// Starts this binary again on the tests of gtestFilter with the NAME=value
// entries of env added to its environment, in place of every ALSOFT_ variable
// of ours and of any variable of ours that env names. The copy is expected to
// do its work once main has started (from a test environment's set-up, say)
// and leave. Waits for it and returns its exit code, or -1 when it could not
// be started or did not exit.
int runSelf(const std::vector<std::string>& env, const std::string& gtestFilter);

// runSelf with childVariable=scenario, dirVariable=dir and ALSOFT_CONF naming
// a Float32 wave writer configuration in dir.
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
