/*
 * Streams a Vorbis file held whole in memory. The decoder pulls compressed bytes through callbacks
 * that receive the player as their data source and share its readPos, and decodeChunk turns them
 * into 16-bit samples for two buffers that circulate through the source's queue. The order is
 * openFile, start, then refill again and again while the music plays, and releaseAll at the end.
 */
#include "audio/ogg_memory_player.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/data_file.h"

static const char* const kOpenFailedText = "Could not open Ogg file.";
static const char* const kReadFailedText = "Could not read Ogg file from memory";
static const char* const kAlErrorText = "OpenAL error was raised.";

std::string oggErrorText(int code) {
    switch (code) {
    case OV_EREAD: return "Read from media.";
    case OV_EFAULT: return "Internal logic fault (bug or heap/stack corruption.";
    case OV_ENOTVORBIS: return "Not Vorbis data.";
    case OV_EBADHEADER: return "Invalid Vorbis header.";
    case OV_EVERSION: return "Vorbis version mismatch.";
    default: return "Unknown Ogg error.";
    }
}

// Returns bytes, where fread would return items; the two agree for a size of 1. With imageSize
// 1000 and readPos 900, a request for 1 x 4096 copies 100 bytes and moves readPos to 1000.
size_t memoryRead(void* destination, size_t size, size_t count, void* player) {
    OggMemoryPlayer* p = static_cast<OggMemoryPlayer*>(player);
    const int32_t left = p->imageSize > p->readPos ? p->imageSize - p->readPos : 0;
    size_t wanted = 0;
    // An overflowing product saturates rather than wrapping to a small number; the bytes left then
    // set the limit.
    if (size != 0 && count != 0) wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    const size_t n = wanted < static_cast<size_t>(left) ? wanted : static_cast<size_t>(left);
    if (n == 0) {
        // The decoder reads 0 with errno set as a read error; the end is none.
        errno = 0;
        return 0;
    }
    std::memcpy(destination, p->fileImage + p->readPos, n);
    p->readPos += static_cast<int32_t>(n);
    return n;
}

int VorbisSeek(void* player, ogg_int64_t offset, int origin) {
    OggMemoryPlayer* p = static_cast<OggMemoryPlayer*>(player);
    const int64_t size = p->imageSize;
    int64_t pos = p->readPos;
    switch (origin) {
    case SEEK_SET: pos = offset < size ? offset : size; break;
    case SEEK_CUR: {
        const int64_t left = size > pos ? size - pos : 0;
        // The offset is compared with the room left before it is added, so a huge one cannot
        // overflow the sum.
        pos += offset < left ? offset : left;
        break;
    }
    // For 1000 bytes, offset -200 gives 800, -1500 gives 0 and anything positive gives 1000.
    case SEEK_END: pos = offset > 0 ? size : (offset < -size ? 0 : size + offset); break;
    default: std::cout << "*** ERROR *** Unknown seek command in VorbisSeek" << '\n'; return 0;
    }
    if (pos < 0) pos = 0;
    if (pos > size) pos = size;
    p->readPos = static_cast<int32_t>(pos);
    return 0;
}

// The image belongs to the player: releaseAll deletes it after ov_clear, which calls this.
int memoryClose(void*) { return 1; }

long memoryTell(void* player) { return static_cast<OggMemoryPlayer*>(player)->readPos; }

// The pending code may come from any earlier OpenAL call in this context, not just the player's
// last one.
void OggMemoryPlayer::throwOnAlError() {
    if (alGetError() != AL_NO_ERROR) throw std::string(kAlErrorText);
}

void OggMemoryPlayer::openFile(std::string path) {
    if (fileImage) releaseAll();

    FILE* in = openDataFile(path.c_str(), "rb");
    if (!in) throw std::string(kOpenFailedText);
    long length = -1;
    if (std::fseek(in, 0, SEEK_END) == 0) length = std::ftell(in);
    if (length < 0 || length > INT32_MAX || std::fseek(in, 0, SEEK_SET) != 0) {
        std::fclose(in);
        throw std::string(kReadFailedText);
    }
    uint8_t* image = new uint8_t[length > 0 ? static_cast<size_t>(length) : 1];
    const size_t got = std::fread(image, 1, static_cast<size_t>(length), in);
    std::fclose(in);
    if (got != static_cast<size_t>(length)) {
        delete[] image;
        throw std::string(kReadFailedText);
    }
    // Set only after a complete read, because a non-null fileImage marks the player as open.
    // Failures from here on must go through releaseAll.
    fileImage = image;
    imageSize = static_cast<int32_t>(length);
    readPos = 0;

    // The decoder keeps the player's address as its data source, so an open player must not be
    // moved or copied.
    callbacks.read_func = memoryRead;
    callbacks.seek_func = VorbisSeek;
    callbacks.close_func = memoryClose;
    callbacks.tell_func = memoryTell;
    // A failed open leaves the decoder cleared.
    if (ov_open_callbacks(this, &decoder, nullptr, 0, callbacks) != 0) {
        releaseAll();
        throw std::string(kReadFailedText);
    }
    info = ov_info(&decoder, -1);
    comment = ov_comment(&decoder, -1);
    format = info && info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

    alGenBuffers(2, buffers);
    if (alGetError() != AL_NO_ERROR) {
        // Zero names tell releaseAll that there are no buffers to delete.
        buffers[0] = buffers[1] = 0;
        releaseAll();
        throw std::string(kAlErrorText);
    }
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        source = 0;
        releaseAll();
        throw std::string(kAlErrorText);
    }

    const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
    alSourcefv(source, AL_POSITION, zero);
    alSourcefv(source, AL_VELOCITY, zero);
    alSourcefv(source, AL_DIRECTION, zero);
    // No rolloff, and a position at the listener's own, keep the volume independent of where the
    // listener is.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
}

bool OggMemoryPlayer::start() {
    if (isSourcePlaying()) return true;
    if (!decodeChunk(buffers[0])) return false;
    // Needs at least one byte beyond the first chunk. A chunk is 131072 bytes, about 0.74 s of
    // 44.1 kHz stereo, so a stream no longer than that returns false.
    if (!decodeChunk(buffers[1])) return false;
    alSourceQueueBuffers(source, 2, buffers);
    alSourcePlay(source);
    return true;
}

// The result is that of the last buffer decoded in this call; with none processed it is true.
bool OggMemoryPlayer::refill() {
    bool more = true;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        throwOnAlError();
        more = decodeChunk(buffer);
        // Queued again without new data it would play its last chunk twice.
        if (!more) continue;
        alSourceQueueBuffers(source, 1, &buffer);
        throwOnAlError();
    }
    return more;
}

bool OggMemoryPlayer::decodeChunk(ALuint buffer) {
    char block[oggMemoryChunkBytes];
    int32_t decoded = 0;
    while (decoded < oggMemoryChunkBytes) {
        int section = 0;
        // One call usually yields far less than was asked for, hence the loop. The arguments 0, 2,
        // 1 request little-endian, 16-bit, signed samples, to match format.
        const long got = ov_read(&decoder, block + decoded, oggMemoryChunkBytes - decoded, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) throw oggErrorText(static_cast<int>(got));
        decoded += static_cast<int32_t>(got);
    }
    if (decoded == 0) return false;
    // The last chunk may be short: 300000 bytes of samples go out as 131072, 131072 and 37856.
    // OpenAL copies the data, so a local block is enough.
    alBufferData(buffer, format, block, decoded, info ? static_cast<ALsizei>(info->rate) : 0);
    throwOnAlError();
    return true;
}

bool OggMemoryPlayer::isSourcePlaying() {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OggMemoryPlayer::stopSource() { alSourceStop(source); }

// OpenAL unqueues only processed buffers. Stopping the source marks all of them processed, so stop
// it before calling this.
void OggMemoryPlayer::unqueueAll() {
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        throwOnAlError();
    }
}

void OggMemoryPlayer::releaseAll() {
    if (!fileImage) return;
    // The source goes first, because OpenAL refuses to delete buffers still attached to one.
    if (source != 0) {
        alSourceStop(source);
        unqueueAll();
        alDeleteSources(1, &source);
        throwOnAlError();
        source = 0;
    }
    if (buffers[0] != 0 || buffers[1] != 0) {
        alDeleteBuffers(2, buffers);
        throwOnAlError();
        buffers[0] = buffers[1] = 0;
    }
    ov_clear(&decoder);
    // Both pointed into the decoder just cleared.
    info = nullptr;
    comment = nullptr;
    delete[] fileImage;
    fileImage = nullptr;
    imageSize = 0;
    readPos = 0;
}

void OggMemoryPlayer::printInfo() {
    if (!info) return;
    std::cout << "version         " << info->version << '\n'
              << "channels        " << info->channels << '\n'
              << "rate (hz)       " << info->rate << '\n'
              << "bitrate upper   " << info->bitrate_upper << '\n'
              << "bitrate nominal " << info->bitrate_nominal << '\n'
              << "bitrate lower   " << info->bitrate_lower << '\n'
              << "bitrate window  " << info->bitrate_window << '\n'
              << '\n';
    if (comment) {
        std::cout << "vendor " << (comment->vendor ? comment->vendor : "") << '\n';
        for (int i = 0; i < comment->comments; ++i) {
            std::cout << "   ";
            // User comments carry their own length and are written by count, whereas the vendor
            // text is read up to its terminating null.
            if (comment->user_comments && comment->user_comments[i])
                std::cout.write(comment->user_comments[i], comment->comment_lengths ? comment->comment_lengths[i] : 0);
            std::cout << '\n';
        }
    }
    std::cout << '\n' << std::flush;
}
