#pragma once
// Uncompressed true-colour TGA pictures as GL textures.
#include <cstddef>
#include <cstdint>

class TgaTexture {
public:
    TgaTexture();
    ~TgaTexture();
    // Reads the file and uploads it with the filters of filterMode:
    // 0 trilinear, 1 linear, 2 nearest, any other the GL defaults.
    bool loadFile(const char* path, int32_t filterMode);
    // Deletes the GL texture when asked (glName keeps its value) and frees pixels.
    void release(bool deleteTexture);

    uint32_t glName;  // 0xFFFFFFFF until a load succeeds
    int32_t width;    // pixels
    int32_t height;   // pixels
    uint8_t* pixels;  // width * height * channels bytes, RGB(A), rows in file order; owned
    int32_t channels; // 3 or 4
};

constexpr uint32_t kUnloadedTexture = 0xFFFFFFFFu;
constexpr int kTgaTextureCount = 11;
// tex00.tga .. tex10.tga; 1 the glyph sheet, 4 and 5 exhaust sprites, 9 and 10 HUD.
extern TgaTexture tgaTextures[kTgaTextureCount];

// A new trilinear texture from the file, or 0; keeps no pixels.
uint32_t createTgaTexture(const char* path);
// Writes a 24-bit TGA of width x height RGB pixels; the buffer is left in BGR order.
bool saveTgaFile(const char* path, int32_t width, int32_t height, uint8_t* pixels);
// Releases the eleven tgaTextures in index order.
void destroyTgaTextures();

// A decoded TGA: pixels from malloc, freed by the caller.
struct TgaImage {
    int32_t width;
    int32_t height;
    int32_t channels;
    uint8_t* pixels;
};
// Decodes a whole TGA file image; false (and no pixels) when the file is not a
// 24- or 32-bit uncompressed TGA with all its pixel data.
bool decodeTgaImage(const uint8_t* data, size_t size, TgaImage& out);
