#pragma once
// The generator's AVI writer, on FFmpeg's encoders: Motion JPEG for the
// content, raw 24-bit frames where a test wants exact pixels back.
#include <functional>
#include <string>

#include "writers/image.h"

namespace basegen {

enum class AviCodec { MotionJpeg, Raw };

struct AviSettings {
    int width = 320;       // pixels, even
    int height = 200;      // pixels, even
    int framesPerSecond = 25;
    AviCodec codec = AviCodec::MotionJpeg;
    int quality = 4;       // Motion JPEG quantiser, 2 (best) to 31
};

// Writes frameCount frames, each made by frame(number) as an image of the
// settings' size, to path. No time stamps or encoder names go into the file,
// so the same frames give the same bytes. False when anything fails; a
// failed write leaves no file behind.
bool writeAvi(const std::string& path, const AviSettings& settings, int frameCount,
              const std::function<Image(int)>& frame);

}  // namespace basegen
