/*
 * Records what OpenAL Soft mixes and reads it back. writeWaveConf writes the library's
 * configuration, runSelf starts this binary again with a changed environment and waits, and the
 * copy leaves out.wav in the same folder. readWaveRecording then turns that file into floats,
 * which wavePeak and toDbfs measure. runSelfRecordingWave joins the first two steps, and the
 * caller does the reading.
 */
#include "support/wave_capture.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/paths.h"

extern char** environ;

namespace testsupport {

bool writeWaveConf(const std::string& dir, WaveSamples samples) {
    // Float samples and no limiter: the recording is the mix itself, not the
    // library's safety net that a player's 16-bit output would add.
    const bool mix = samples == WaveSamples::Float32;
    const std::string conf = std::string("[general]\ndrivers=wave\nchannels=stereo\nsample-type=") +
                             (mix ? "float32" : "int16") + "\nfrequency=44100\n" +
                             (mix ? "output-limiter=false\n" : "") + "[wave]\nfile=" + dir + "/out.wav\n";
    return writeFile(dir + "/alsoft.conf", conf.data(), conf.size());
}

int runSelf(const std::vector<std::string>& added, const std::string& gtestFilter) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // An inherited ALSOFT_DRIVERS would win over the drivers line of the new configuration.
        if (std::strncmp(*e, "ALSOFT_", 7) == 0) continue;
        bool replaced = false;
        for (const std::string& a : added) {
            const size_t name = a.find('=');
            // The character after the name must be '=' too: an added HOME=/x replaces HOME=/y but
            // leaves HOMEDIR=/y alone.
            replaced = replaced || (std::strncmp(*e, a.c_str(), name) == 0 && (*e)[name] == '=');
        }
        if (!replaced) env.push_back(*e);
    }
    env.insert(env.end(), added.begin(), added.end());
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must stay unchanged until posix_spawn
    // has returned.
    for (std::string& s : env) envp.push_back(&s[0]);
    envp.push_back(nullptr);
    char self[4096];
    // readlink does not end the text with a zero, so one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = 0;
    std::string filter = "--gtest_filter=" + gtestFilter;
    char* argv[] = {self, &filter[0], nullptr};
    pid_t pid;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    // A copy killed by a signal has no exit code and counts as -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int runSelfRecordingWave(const char* childVariable, const char* dirVariable, const std::string& scenario,
                         const std::string& dir, const std::string& gtestFilter) {
    if (!writeWaveConf(dir, WaveSamples::Float32)) return -1;
    return runSelf({"ALSOFT_CONF=" + dir + "/alsoft.conf", std::string(childVariable) + "=" + scenario,
                    std::string(dirVariable) + "=" + dir},
                   gtestFilter);
}

bool readWaveRecording(const std::string& path, WaveRecording* out) {
    const std::string f = readFile(path);
    *out = WaveRecording();
    if (f.size() < 12 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 4, "WAVE") != 0) return false;
    size_t at = 12;
    int tag = 0, bits = 0;
    // Each chunk is a 4-byte name, a 4-byte length and a body; unknown chunks are skipped.
    while (at + 8 <= f.size()) {
        const std::string id = f.substr(at, 4);
        uint32_t len;
        std::memcpy(&len, f.data() + at + 4, 4);
        at += 8;
        // 16 bytes are the least that hold the fields read below, as the bit depth sits at 14 and
        // 15.
        if (id == "fmt " && len >= 16 && at + len <= f.size()) {
            uint16_t t, ch, b;
            uint32_t rate;
            std::memcpy(&t, f.data() + at, 2);
            std::memcpy(&ch, f.data() + at + 2, 2);
            std::memcpy(&rate, f.data() + at + 4, 4);
            std::memcpy(&b, f.data() + at + 14, 2);
            // WAVE_FORMAT_EXTENSIBLE names the sample type in its sub-format.
            if (t == 0xFFFE && len >= 40) std::memcpy(&t, f.data() + at + 24, 2);
            tag = t;
            out->channels = ch;
            out->rate = static_cast<int>(rate);
            bits = b;
        } else if (id == "data") {
            // No format chunk has come yet, or it named no channels, so the samples can't be read.
            if (out->channels < 1) return false;
            // A writer that did not close leaves the length open: take what is there.
            const size_t end = len <= f.size() - at ? at + len : f.size();
            if (tag == 1 && bits == 16) {
                for (size_t p = at; p + 2 <= end; p += 2) {
                    int16_t v;
                    std::memcpy(&v, f.data() + p, 2);
                    // -32768 becomes -1 and 32767 just under 1.
                    out->samples.push_back(v / 32768.0f);
                }
            } else if (tag == 3 && bits == 32) {
                for (size_t p = at; p + 4 <= end; p += 4) {
                    float v;
                    std::memcpy(&v, f.data() + p, 4);
                    out->samples.push_back(v);
                }
            } else {
                return false;
            }
            return true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves at by 6.
        at += len + (len & 1);
    }
    return false;
}

float wavePeak(const std::vector<float>& samples) {
    float m = 0.0f;
    // fmax passes over a NaN sample, and an empty list gives 0.
    for (float v : samples) m = std::fmax(m, std::fabs(v));
    return m;
}

// 1 gives 0 dB and 0.5 about -6; the fixed -200 keeps log10 from returning minus infinity for 0.
double toDbfs(double level) { return level > 0 ? 20.0 * std::log10(level) : -200.0; }

}  // namespace testsupport
