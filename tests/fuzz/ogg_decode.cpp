// Any bytes as an Ogg Vorbis file, decoded on OpenAL's null device the two
// ways the code has: SoundSource (whole and streamed, through its file
// callbacks) and OggMemoryPlayer (through its memory callbacks). Nothing reads
// past the file's bytes or the buffers, OpenAL raises no error, and a player
// or source is left empty after it is released.
#include <AL/al.h>
#include <AL/alc.h>
#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "audio/ogg_memory_player.h"
#include "audio/sound_source.h"
#include "platform/message_box.h"
#include "fuzz/fuzz_files.h"
#include "support/paths.h"
#include "writers/ogg.h"

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
// A whole-file decode reserves what the stream's length claims (up to 256 MB);
// past 32 MB the allocation fails as it would on a machine short of memory,
// which keeps each input cheap.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=32"; }
// The system's libvorbisfile loses what it read of a chained file when a
// later link's headers are damaged: a failed ov_open_callbacks drops the
// serial list (8 bytes, crashes/ogg_decode-leak-1) and the earlier link's
// vorbis_info and comment (crashes/ogg_decode-leak-2, ov_fopen alone shows
// both). The lost blocks were allocated in libvorbisfile and in libvorbis, and
// the libraries have no frame pointers, so their stacks end in the one or the
// other; the game's callers cannot free them. A decoder the game itself failed
// to clear still shows through its own and libogg's blocks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\nleak:libvorbis.so\n"; }

// A broken promise: says which before the trap, for the crash report.
#define FAIL_IF(condition)                                                  \
    do {                                                                    \
        if (condition) {                                                    \
            std::fprintf(stderr, "failed at line %d: %s\n", __LINE__, #condition); \
            __builtin_trap();                                               \
        }                                                                   \
    } while (0)

namespace {

using fuzzfiles::emptyDirectory;
using fuzzfiles::scratchDir;
using fuzzfiles::writeBytes;

std::string workDir;  // scratch folder for the file under test
std::string oggPath;

void removeWorkDir() { testsupport::removeTree(workDir); }

ALCdevice* openDevice;
ALCcontext* openContext;
void closeDevice() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(openContext);
    alcCloseDevice(openDevice);
}

// The first folder named, when it is empty, gets the seeds: short encoded
// pieces, and cut and damaged copies of them.
void seedCorpus(int argc, char** argv) {
    const char* corpus = nullptr;
    for (int i = 1; i < argc && !corpus; ++i)
        if (argv[i][0] != '-') corpus = argv[i];
    if (!corpus || !emptyDirectory(corpus)) return;
    const std::string dir = corpus;
    std::vector<float> mono(1500), stereo(2 * 700);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * std::sin(0.07f * i);
    for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = 0.4f * std::sin(0.05f * i * (1 + i % 2));
    basegen::writeOgg(dir + "/seed-mono", mono, 1, 8000, -0.1f, 1);
    basegen::writeOgg(dir + "/seed-stereo", stereo, 2, 11025, -0.1f, 2);
    const std::string whole = testsupport::readFile(dir + "/seed-mono");
    if (whole.size() < 64) return;
    const std::string cut = whole.substr(0, whole.size() * 3 / 4);
    writeBytes(dir + "/seed-mono-cut", cut.data(), cut.size());
    std::string damaged = whole;
    for (size_t i = whole.size() / 2; i < whole.size(); i += 97) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    writeBytes(dir + "/seed-mono-damaged", damaged.data(), damaged.size());
}

int boxesShown = 0;
int countBox(const char* text, const char*, unsigned) {
    std::fprintf(stderr, "message box: %s\n", text ? text : "");
    ++boxesShown;
    return IDOK;
}

bool alClean() { return alGetError() == AL_NO_ERROR; }

void clearBufferCache() {
    for (auto& entry : bufferCache) alDeleteBuffers(1, &entry.second.buffer);
    bufferCache.clear();
}

// What SoundSource does with the file: load, play, a few stream refills, rewind, close.
void throughSoundSource(bool loop, bool stream) {
    SoundSource s;
    const bool loaded = s.load(oggPath, loop, stream);
    FAIL_IF(s.alSource == 0 || s.source != s.alSource);
    FAIL_IF(loaded != (s.decoder != nullptr));
    FAIL_IF(loaded && s.isStreaming() != stream);
    if (loaded) {
        FAIL_IF(!s.info);
        if (s.isStreaming()) {
            ALint queued = 0;
            alGetSourcei(s.alSource, AL_BUFFERS_QUEUED, &queued);
            FAIL_IF(queued != 2);
        }
        s.play();
        for (int i = 0; i < 3; ++i) s.updateStream();
        // The public fill, decoding on past the end into a buffer of its own.
        ALuint spare = 0;
        alGenBuffers(1, &spare);
        CachedBuffer entry;
        entry.buffer = spare;
        entry.frequency = static_cast<ALsizei>(s.info->rate);
        entry.format = s.info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        bufferCache[spare] = entry;
        for (int i = 0; i < 3 && s.fillBuffer(spare, 0x8000); ++i) {
        }
        s.fillBuffer(spare, 0x8000);
        s.rewind();
        s.updateStream();
        s.stop();
    }
    s.close();
    FAIL_IF(s.alSource != 0 || s.decoder || s.info);
    clearBufferCache();
    FAIL_IF(!alClean() || boxesShown != 0);
}

void throughMemoryPlayer(bool more) {
    OggMemoryPlayer player;
    try {
        player.openFile(oggPath);
    } catch (const std::string&) {
        FAIL_IF(player.fileImage || player.source || player.buffers[0] || player.buffers[1]);
        return;
    }
    FAIL_IF(!player.fileImage || player.readPos < 0 || player.readPos > player.imageSize);
    try {
        if (player.start()) {
            player.refill();
            if (more) {
                player.stopSource();
                player.refill();
                player.decodeChunk(player.buffers[0]);
            }
        }
    } catch (const std::string&) {
        // A decoder error: the game gives up on the piece.
    }
    FAIL_IF(player.readPos < 0 || player.readPos > player.imageSize);
    try {
        player.stopSource();
        player.releaseAll();
    } catch (const std::string& text) {
        FAIL_IF(!"releaseAll threw" || text.empty());
    }
    FAIL_IF(player.fileImage || player.source || player.buffers[0] || player.buffers[1] || player.imageSize ||
            player.readPos);
    FAIL_IF(!alClean());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    seedCorpus(*argc, *argv);
    workDir = scratchDir("fuzz-ogg");
    std::atexit(removeWorkDir);
    oggPath = workDir + "/music.ogg";
    setMessageBoxHandler(countBox);

    setenv("ALSOFT_DRIVERS", "null", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        std::fprintf(stderr, "no OpenAL device (ALSOFT_DRIVERS=null expected)\n");
        std::abort();
    }
    openDevice = device;
    openContext = context;
    std::atexit(closeDevice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeBytes(oggPath, data, size)) std::abort();
    alGetError();
    boxesShown = 0;
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    throughSoundSource(pick & 1, pick & 2);
    throughMemoryPlayer(pick & 4);
    return 0;
}
