#pragma once
// The GL textures the renderer start-up makes; 0 until then.
#include <cstdint>

struct RenderTargets {
    uint32_t scene;       // copy of the finished frame, screen size
    uint32_t glow;        // post-processing, 512 x 512
    uint32_t luminance;   // last blur pass, 512 x 512
    uint32_t reflection;  // reflection image, 256 x 256
    uint32_t cubeMap;     // six 256 x 256 faces
};
extern RenderTargets renderTargets;
