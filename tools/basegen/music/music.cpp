/*
 * Renders and encodes the five pieces in parallel, one thread per piece. The index ties
 * composeSong's piece number to its file name. Each worker writes its own slot of ok, which is
 * read only after the joins.
 */
#include "music/music.h"

#include <thread>

#include "music/song.h"
#include "writers/ogg.h"

namespace basegen {

const char* const kMusicFiles[5] = {"menu.ogg", "1.ogg", "2.ogg", "3.ogg", "4.ogg"};

bool generateMusic(const std::string& baseDir) {
    bool ok[5] = {false, false, false, false, false};
    std::thread workers[5];
    for (int i = 0; i < 5; ++i) {
        workers[i] = std::thread([&ok, &baseDir, i]() {
            const std::vector<float> pcm = renderSong(composeSong(i), kMusicRate);
            ok[i] = writeOgg(baseDir + "/music/" + kMusicFiles[i], pcm, 2, kMusicRate, 0.3f, 0x4B520000 + i);
        });
    }
    for (std::thread& w : workers) w.join();
    for (bool b : ok)
        if (!b) return false;
    return true;
}

}  // namespace basegen
