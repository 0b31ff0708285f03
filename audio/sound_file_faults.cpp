/*
 * Reports sound files that cannot be played on standard error and puts Vorbis decoder error codes
 * into words.
 */
#include "audio/sound_file_faults.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <set>
#include <utility>

#include "platform/data_file.h"

void nameUnplayableSound(const std::string& path, const std::string& reason) {
    // Kept for the whole run, so a file that fails again for the same reason is named once; a
    // different reason for the same path prints another line.
    static std::set<std::pair<std::string, std::string>> named;
    const std::string shown = dataPath(path.c_str());
    if (!named.insert({shown, reason}).second) return;
    std::fprintf(stderr, "korvessa: cannot play %s: %s\n", shown.c_str(), reason.c_str());
}

std::string vorbisErrorText(int code) {
    switch (code) {
    case OV_HOLE: return "its data is damaged part-way";
    case OV_EREAD: return "a read from it failed";
    case OV_EFAULT: return "the decoder failed on it";
    case OV_EIMPL: return "it uses a Vorbis feature the decoder does not have";
    case OV_EINVAL: return "its data is not valid";
    case OV_ENOTVORBIS: return "it is not Ogg Vorbis";
    case OV_EBADHEADER: return "its Vorbis headers are damaged";
    case OV_EVERSION: return "it is of a Vorbis version the decoder does not know";
    case OV_ENOTAUDIO: return "it holds no audio";
    case OV_EBADPACKET: return "it holds a damaged packet";
    case OV_EBADLINK: return "it holds a damaged link";
    case OV_ENOSEEK: return "it cannot be sought";
    // Codes without a case keep their number: OV_FALSE, which is -1, gives "the decoder reported
    // error -1".
    default: return "the decoder reported error " + std::to_string(code);
    }
}
