#include "audio/sound_source.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/al_errors.h"
#include "audio/sound_file_faults.h"
#include "audio/wav_samples.h"
#include "platform/data_file.h"

std::map<ALuint, CachedBuffer> bufferCache;

// A whole-file decode never reserves more than this, whatever length a
// damaged header claims (about 25 minutes of 44.1 kHz stereo).
static const ALuint maxWholeFileBytes = 0x10000000;
// Decoder errors in a row after which a fill gives up, so a file that fails
// every read cannot hold up the frame.
static const int maxReadErrorsInRow = 32;

// Linear scan in key order; with several entries of one name the last wins.
static const CachedBuffer* findCachedBuffer(const std::string& fileName) {
    const CachedBuffer* found = nullptr;
    for (const auto& entry : bufferCache)
        if (entry.second.fileName == fileName) found = &entry.second;
    return found;
}

std::string fileExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

size_t streamRead(void* destination, size_t size, size_t count, void* stream) {
    std::ifstream* in = static_cast<std::ifstream*>(stream);
    if (size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
    in->read(static_cast<char*>(destination), static_cast<std::streamsize>(size * count));
    const std::streamsize got = in->gcount();
    // The decoder takes 0 with errno set for a read error; the end is no error.
    if (got <= 0) {
        if (in->eof()) errno = 0;
        return 0;
    }
    return static_cast<size_t>(got);
}

int streamSeek(void* stream, std::int64_t offset, int origin) {
    std::ifstream* in = static_cast<std::ifstream*>(stream);
    in->clear();
    std::ios_base::seekdir dir;
    switch (origin) {
    case SEEK_SET: dir = std::ios_base::beg; break;
    case SEEK_CUR: dir = std::ios_base::cur; break;
    case SEEK_END: dir = std::ios_base::end; break;
    default: return -1;
    }
    in->seekg(static_cast<std::streamoff>(offset), dir);
    return in->fail() ? -1 : 0;
}

int streamClose(void*) { return 0; }

long streamTell(void* stream) {
    std::ifstream* in = static_cast<std::ifstream*>(stream);
    // A read that met the end leaves the stream failed, and tellg would say -1.
    if (in->fail() && !in->bad()) in->clear();
    return static_cast<long>(in->tellg());
}

SoundSource::SoundSource()
    : velocity{0.0f, 0.0f, 0.0f},
      position{0.0f, 0.0f, 0.0f},
      source(0),
      loop(false),
      alSource(0),
      decoder(nullptr),
      info(nullptr),
      streaming(false),
      streamBuffers{0, 0},
      pieceBytes(0),
      damaged(false),
      finished(false),
      faultNamed(false) {}

SoundSource::~SoundSource() {}

bool SoundSource::load(const std::string& path, bool loop_, bool stream) {
    loadedPath = path;
    faultNamed = false;
    {
        FILE* probe = openDataFile(path.c_str(), "rb");
        if (probe) {
            std::fclose(probe);
        } else {
            nameFault(std::strerror(errno));
            // Callers set the gain through source every frame whatever the
            // result; a live silent source keeps that from raising an error
            // that some later check would report.
            if (alSource == 0) {
                ALuint made = 0;
                alGenSources(1, &made);
                alGetError();
                if (made != 0 && alIsSource(made)) {
                    alSource = made;
                    alSourcef(alSource, AL_GAIN, 0.0f);
                    source = alSource;
                }
            }
            return false;
        }
    }
    loop = loop_;

    ALuint made = 0;
    alGenSources(1, &made);
    if (!checkAlError()) return false;
    alSource = made;
    source = alSource;

    alSourcef(alSource, AL_PITCH, 1.0f);
    alSourcef(alSource, AL_GAIN, 0.0f);
    alSourcefv(alSource, AL_POSITION, position);
    alSourcefv(alSource, AL_VELOCITY, velocity);
    alSourcei(alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);

    const std::string ext = fileExtension(path);
    if (ext == "WAV") return loadWav(path);
    if (ext == "OGG") {
        streaming = stream;
        return loadOgg(path, stream);
    }
    nameFault("its name ends neither in .wav nor in .ogg");
    return false;
}

void SoundSource::nameFault(const std::string& reason) {
    if (faultNamed) return;
    faultNamed = true;
    nameUnplayableSound(loadedPath, reason);
}

bool SoundSource::loadWav(const std::string& path) {
    CachedBuffer scratch;
    scratch.fileName = path;
    if (const CachedBuffer* found = findCachedBuffer(path)) {
        scratch = *found;
    } else {
        std::string problem;
        WavSamples wav = readWavSamples(path.c_str(), &problem);
        if (!problem.empty()) {
            // Nothing to cache: the next load of the name tries the file again.
            nameFault(problem);
            return false;
        }
        alGenBuffers(1, &scratch.buffer);
        if (!checkAlError()) {
            releaseWavSamples(wav);
            return false;
        }
        scratch.format = wav.format;
        scratch.frequency = wav.frequency;
        alBufferData(scratch.buffer, wav.format, wav.data, wav.size, wav.frequency);
        releaseWavSamples(wav);
        if (!checkAlError()) return false;
        bufferCache[scratch.buffer] = scratch;
    }
    alSourcei(alSource, AL_BUFFER, static_cast<ALint>(scratch.buffer));
    alSourcef(alSource, AL_MAX_GAIN, 0.8f);
    alSourcef(alSource, AL_MAX_DISTANCE, 8.0f);
    alSourcef(alSource, AL_REFERENCE_DISTANCE, 10.0f);
    source = alSource;
    return true;
}

bool SoundSource::loadOgg(const std::string& path, bool stream) {
    CachedBuffer scratch;
    int count = 1;
    const CachedBuffer* found = nullptr;

    // Left over from a load that was not closed: nothing can use it any more.
    if (decoder) {
        ov_clear(decoder);
        delete decoder;
        decoder = nullptr;
        info = nullptr;
    }
    if (fileStream.is_open()) fileStream.close();
    fileStream.clear();
    pieceBytes = 0;
    damaged = false;
    finished = false;

    decoder = new OggVorbis_File();
    fileStream.open(dataPath(path.c_str()), std::ios::binary);
    const ov_callbacks callbacks = {streamRead, streamSeek, streamClose, streamTell};
    const int opened = ov_open_callbacks(&fileStream, decoder, nullptr, 0, callbacks);
    if (opened < 0) {
        nameFault(vorbisErrorText(opened));
        // The failed open has cleared the decoder itself; without it there is
        // nothing a refill could read.
        delete decoder;
        decoder = nullptr;
        fileStream.clear();
        fileStream.close();
        return false;
    }

    info = ov_info(decoder, -1);
    // OpenAL's plain formats hold one or two channels; more would be played
    // as stereo frames of the wrong size.
    if (!info || info->channels < 1 || info->channels > 2) {
        nameFault(info ? std::to_string(info->channels) + " channels; only mono and stereo can play"
                       : "it holds no stream information");
        ov_clear(decoder);
        delete decoder;
        decoder = nullptr;
        info = nullptr;
        fileStream.clear();
        fileStream.close();
        return false;
    }
    const ALuint frameBytes = 2u * static_cast<ALuint>(info->channels);

    ALuint size;
    if (!stream) {
        found = findCachedBuffer(path);
        const ogg_int64_t frames = ov_pcm_total(decoder, -1);
        if (frames <= 0)
            size = 0;
        else if (frames > static_cast<ogg_int64_t>(maxWholeFileBytes / frameBytes))
            size = maxWholeFileBytes;
        else
            size = static_cast<ALuint>(frames) * frameBytes;
    } else {
        size = streamBufferBytes;
        count = 2;
        alSourcei(alSource, AL_LOOPING, AL_FALSE);
    }

    scratch.frequency = static_cast<ALsizei>(info->rate);
    scratch.fileName = path;
    scratch.format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

    if (stream || !found) {
        for (int i = 0; i < count; ++i) {
            scratch.buffer = 0;
            alGenBuffers(1, &scratch.buffer);
            if (scratch.buffer == 0) continue;
            bufferCache[scratch.buffer] = scratch;
            if (stream) streamBuffers[i] = scratch.buffer;
            ALuint decoded = 0;
            if (stream && loop)
                fillStreamBuffer(scratch.buffer, &decoded);
            else
                fillBufferCounted(scratch.buffer, size, &decoded);
            if (stream && i == 0 && decoded == 0) {
                // Nothing decodes from the start: a damaged file, refused like
                // one that is not Ogg; the source stays, silent.
                nameFault("no sound could be decoded from it");
                releaseStreamBuffers();
                ov_clear(decoder);
                delete decoder;
                decoder = nullptr;
                info = nullptr;
                fileStream.clear();
                fileStream.close();
                return false;
            }
            if (stream) {
                alSourceQueueBuffers(alSource, 1, &scratch.buffer);
            } else {
                alSourcei(alSource, AL_BUFFER, static_cast<ALint>(scratch.buffer));
            }
        }
    } else {
        alSourcei(alSource, AL_BUFFER, static_cast<ALint>(found->buffer));
    }
    source = alSource;
    return true;
}

bool SoundSource::fillBuffer(ALuint buffer, ALuint bytes) {
    ALuint decoded = 0;
    return fillBufferCounted(buffer, bytes, &decoded);
}

bool SoundSource::fillBufferCounted(ALuint buffer, ALuint bytes, ALuint* decoded) {
    *decoded = 0;
    if (bytes == 0 || !decoder) return false;
    char* block = static_cast<char*>(std::malloc(bytes));
    if (!block) return false;

    ALuint count = 0;
    // An ended damaged piece is not read again; the buffer still gets its
    // empty fill below.
    bool ended = finished;
    int errorsInRow = 0;
    while (!ended && count < bytes) {
        const ALuint want = bytes - count;
        int section = 0;
        const long got = ov_read(decoder, block + count, want > INT_MAX ? INT_MAX : static_cast<int>(want),
                                 0, 2, 1, &section);
        if (got == 0) {
            ended = true;
            break;
        }
        if (got < 0) {
            // Once per load: a damaged stream goes on to its end, silent.
            nameFault(vorbisErrorText(static_cast<int>(got)));
            damaged = true;
            if (++errorsInRow >= maxReadErrorsInRow) {
                ended = true;
                break;
            }
            continue;
        }
        errorsInRow = 0;
        count += static_cast<ALuint>(got);
    }

    const auto entry = bufferCache.find(buffer);
    if (entry != bufferCache.end()) {
        const int frame = bytesPerFrame(entry->second.format);
        if (frame > 0) {
            count -= count % static_cast<ALuint>(frame);
            // An empty fill still replaces the data, so no earlier content is
            // queued again as if it were new.
            alBufferData(buffer, entry->second.format, block, static_cast<ALsizei>(count),
                         entry->second.frequency);
            checkAlError();
            *decoded = count;
        }
    }
    std::free(block);
    pieceBytes += count;
    if (ended) {
        // A pass from the start to the end that gave nothing is as damaged as
        // one whose decode failed.
        if (pieceBytes == 0) damaged = true;
        if (damaged) finished = true;
    }
    return !ended;
}

bool SoundSource::seekToStart() {
    if (!decoder || damaged) return false;
    if (ov_pcm_seek(decoder, 0) != 0) {
        damaged = true;
        finished = true;
        return false;
    }
    pieceBytes = 0;
    return true;
}

bool SoundSource::fillStreamBuffer(ALuint buffer, ALuint* decoded) {
    if (fillBufferCounted(buffer, streamBufferBytes, decoded)) return true;
    // The last fill ended exactly at the end of the piece (or the piece is
    // shorter than a buffer): a looping stream's buffer takes the beginning
    // instead of playing nothing or what it held before.
    if (seekToStart() && *decoded == 0 && loop && !fillBufferCounted(buffer, streamBufferBytes, decoded))
        seekToStart();
    return false;
}

void SoundSource::updateStream() {
    if (!streaming || !decoder || alSource == 0) return;
    ALint processed = 0;
    alGetSourcei(alSource, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(alSource, 1, &buffer);
        if (!checkAlError()) return;
        ALuint decoded = 0;
        const bool more = fillStreamBuffer(buffer, &decoded);
        // A damaged piece that has ended queues nothing more: the source
        // stops once the rest has played.
        if (!finished || decoded > 0) {
            alSourceQueueBuffers(alSource, 1, &buffer);
            if (!checkAlError()) return;
        }
        if (!more && !loop) {
            // The rewound source is initial again: it has no played buffers left
            // to take this frame.
            rewind();
            return;
        }
    }
}

void SoundSource::play() {
    if (alSource) alSourcePlay(alSource);
}

void SoundSource::stop() {
    if (alSource) alSourceStop(alSource);
}

void SoundSource::rewind() {
    if (alSource) alSourceStop(alSource);
    seekToStart();
    if (alSource) alSourceRewind(alSource);
}

void SoundSource::releaseStreamBuffers() {
    for (ALuint& buffer : streamBuffers) {
        if (buffer == 0) continue;
        alDeleteBuffers(1, &buffer);
        bufferCache.erase(buffer);
        buffer = 0;
    }
}

void SoundSource::close() {
    if (alSource && alIsSource(alSource)) {
        alSourceStop(alSource);
        alDeleteSources(1, &alSource);
    }
    // The name may be handed out again; this source must not stop or delete it.
    alSource = 0;
    source = 0;
    // With the source gone they are queued nowhere; nothing else plays them,
    // and a new race would otherwise add two more for good.
    releaseStreamBuffers();
    pieceBytes = 0;
    damaged = false;
    finished = false;
    if (decoder) {
        ov_clear(decoder);
        delete decoder;
        decoder = nullptr;
    }
    info = nullptr;
    fileStream.clear();
    fileStream.close();
}

void SoundSource::setPositionVelocity(float px, float py, float pz, float vx, float vy, float vz) {
    const ALfloat p[3] = {px, py, pz};
    const ALfloat v[3] = {vx, vy, vz};
    alSourcefv(alSource, AL_POSITION, p);
    alSourcefv(alSource, AL_VELOCITY, v);
}
