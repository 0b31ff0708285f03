#pragma once
// Plays one Ogg Vorbis file from a copy of it in memory, through an OpenAL
// source of its own and two buffers that take turns in the source's queue.
// The game's music goes through SoundSource instead; nothing in the game
// constructs one of these. Failures throw their message text as a
// std::string.
#include <AL/al.h>

#ifndef OV_EXCLUDE_STATIC_CALLBACKS
#define OV_EXCLUDE_STATIC_CALLBACKS
#endif
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Bytes decoded into one buffer at a time.
const int32_t oggMemoryChunkBytes = 0x20000;

struct OggMemoryPlayer {
    // Reads the whole file into memory and opens the decoder, two buffers and
    // a source on it. Throws "Could not open Ogg file." when the file does not
    // open, "Could not read Ogg file from memory" when it cannot be read or is
    // not Ogg Vorbis, "OpenAL error was raised." when the buffers or the source
    // cannot be made; after a throw nothing of the attempt is left allocated.
    // A player still open is released first.
    void openFile(std::string path);
    // Fills both buffers and plays them; true at once while already playing.
    // False, with nothing queued, when the data does not fill two buffers.
    bool start();
    // Refills the buffers the source has played; false once the data has run
    // out. A buffer that decoded nothing is not queued again.
    bool refill();
    // Decodes up to one chunk into buffer; false (buffer untouched) when the
    // decoder is at the end. A decoder error throws oggErrorText of it.
    bool decodeChunk(ALuint buffer);
    bool isSourcePlaying();
    void stopSource();
    void unqueueAll();
    // Deletes the source and buffers, clears the decoder and frees the memory
    // copy; does nothing on a player that holds nothing.
    void releaseAll();
    // Throws "OpenAL error was raised." when OpenAL has an error pending.
    void throwOnAlError();
    // The stream's version, channels, rate, bitrates, vendor and comments on
    // standard output.
    void printInfo();

    // The first three fields are what the decoder callbacks read.
    uint8_t* fileImage = nullptr;  // the file's bytes, new[]; null when none
    int32_t imageSize = 0;         // bytes in fileImage
    int32_t readPos = 0;           // callbacks' position in fileImage, 0 to imageSize
    ov_callbacks callbacks = {};   // memoryRead, VorbisSeek, memoryClose, memoryTell
    OggVorbis_File decoder = {};
    vorbis_info* info = nullptr;       // channels, rate, bitrates
    vorbis_comment* comment = nullptr; // vendor and user comments
    ALuint buffers[2] = {0, 0};
    ALuint source = 0;
    ALenum format = 0;  // AL_FORMAT_MONO16 for one channel, else AL_FORMAT_STEREO16
};

// The text thrown for a decoder error code.
std::string oggErrorText(int code);

// Decoder callbacks over a player's memory copy (the data source is the player).
size_t memoryRead(void* destination, size_t size, size_t count, void* player);
// Origins 0, 1, 2: from the start, the current position, the end; readPos
// stays within 0 to imageSize. Always 0.
int VorbisSeek(void* player, ogg_int64_t offset, int origin);
int memoryClose(void* player);
long memoryTell(void* player);
