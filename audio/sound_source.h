#pragma once
// An OpenAL source playing a WAV file, a whole Ogg Vorbis file, or an Ogg
// Vorbis file streamed through two buffers that are refilled as they play.
#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

struct OggVorbis_File;
struct vorbis_info;

// One OpenAL buffer a SoundSource made, with what its data is.
struct CachedBuffer {
    ALuint buffer = 0;    // OpenAL buffer name, equal to its key in bufferCache
    std::string fileName; // the path as given to load, compared exactly
    ALsizei frequency = 0; // sample rate, Hz
    ALenum format = 0;    // OpenAL format of the buffer's data
};

// Every buffer a SoundSource makes, by buffer name. WAV and whole-file Ogg
// buffers stay until the device is closed, shared by file name; a stream's
// two buffers are its own and leave with it when it closes.
extern std::map<ALuint, CachedBuffer> bufferCache;

// Bytes of each of a stream's two buffers: 65536 stereo 16-bit sample frames
// (131072 mono ones), whole frames in either format.
const ALuint streamBufferBytes = 0x40000;

class SoundSource {
public:
    SoundSource();
    // Makes no OpenAL call and does not release the decoder.
    virtual ~SoundSource();

    // Loads by extension: "WAV" whole, "OGG" whole or streamed. False when the
    // file does not open, the extension is another, or the data cannot be read:
    // an Ogg of more than two channels, or a stream whose first decode gives
    // nothing, is refused like a file that is not Ogg. A file that cannot be
    // opened or decoded is named on standard error. After a failure source
    // still names a silent source whenever OpenAL gave one, so gains, play and
    // rewind through it stay harmless. Close first before loading again.
    bool load(const std::string& path, bool loop, bool stream);
    bool loadWav(const std::string& path);
    bool loadOgg(const std::string& path, bool stream);
    // Decodes up to bytes into buffer; true while the stream goes on after it.
    bool fillBuffer(ALuint buffer, ALuint bytes);
    // Refills and requeues the buffers the source has played (streams only).
    void updateStream();
    void play();
    // Stops; the decoder keeps its place.
    void stop();
    // Stops, puts the decoder back to the start and rewinds the source; queued
    // buffers keep what they hold. A damaged stream is not put back: it has ended.
    void rewind();
    // Deletes the source and releases the decoder and file; a stream's two
    // buffers are deleted and leave the cache, other buffers stay cached.
    void close();
    bool isStreaming() const { return streaming; }
    // Moves the OpenAL source; the position and velocity fields stay.
    void setPositionVelocity(float px, float py, float pz, float vx, float vy, float vz);

    float velocity[3];       // handed to AL_VELOCITY at load
    float position[3];       // handed to AL_POSITION at load
    ALuint source;           // public copy of alSource; callers set AL_GAIN through it
    bool loop;               // WAV and whole file: AL_LOOPING; stream: starts again at its end
    ALuint alSource;         // the OpenAL source; 0 when there is none
    OggVorbis_File* decoder; // made by loadOgg, released by close; null when none
    vorbis_info* info;       // the stream's channels and rate
    std::ifstream fileStream; // the Ogg file the decoder reads through
    bool streaming;          // an Ogg load with stream set; only these are refilled

private:
    // fillBuffer that also reports the bytes it put in the buffer.
    bool fillBufferCounted(ALuint buffer, ALuint bytes, ALuint* decoded);
    // One stream buffer; at the end of the piece the decoder goes back to the
    // start, unless the piece is damaged. False when the piece ended in this
    // buffer; decoded says how many bytes it holds.
    bool fillStreamBuffer(ALuint buffer, ALuint* decoded);
    // Puts the decoder back to the start of the piece; false (and the stream
    // damaged) when it cannot be.
    bool seekToStart();
    // Deletes the stream's buffers and takes them out of the cache.
    void releaseStreamBuffers();
    // Names the loaded file as unplayable, once per load.
    void nameFault(const std::string& reason);

    ALuint streamBuffers[2]; // a stream's own buffers; 0 when there are none
    // Bytes decoded since the piece last started from the beginning.
    unsigned long long pieceBytes;
    // The decoder failed, or a whole pass of the piece gave nothing: libogg can
    // crash reading such a file again after a seek, so it is never sought
    // again and the stream ends, silent, once what it decoded has played.
    bool damaged;
    // A damaged piece has reached its end: nothing is decoded from it again.
    bool finished;
    std::string loadedPath; // as given to the last load
    bool faultNamed;        // the last load's file has been named as unplayable
};

// Characters after the last "." upper-cased; empty when there is no ".".
std::string fileExtension(const std::string& path);

// Decoder callbacks over a std::ifstream (the data source).
size_t streamRead(void* destination, size_t size, size_t count, void* stream);
int streamSeek(void* stream, std::int64_t offset, int origin);
int streamClose(void* stream);
long streamTell(void* stream);
