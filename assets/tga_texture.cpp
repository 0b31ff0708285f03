#include "assets/tga_texture.h"

#include "platform/data_file.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

TgaTexture tgaTextures[kTgaTextureCount];

namespace {

const uint8_t kTgaSignature[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool readTgaFile(const char* path, TgaImage& image) {
    std::vector<uint8_t> bytes;
    if (!readDataFile(path, bytes)) return false;
    return decodeTgaImage(bytes.data(), bytes.size(), image);
}

// Uploads with the mipmap builder; rows are tightly packed, so the unpack
// alignment must be 1 for widths whose rows are not a multiple of four bytes.
uint32_t uploadMipmapped(const TgaImage& image, int32_t filterMode) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    switch (filterMode) {
    case 0:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case 1:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        break;
    case 2:
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        break;
    default:
        break;
    }
    const GLenum format = image.channels == 3 ? GL_RGB : GL_RGBA;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), image.width, image.height, format,
                      GL_UNSIGNED_BYTE, image.pixels);
    glPopClientAttrib();
    return name;
}

}  // namespace

bool decodeTgaImage(const uint8_t* data, size_t size, TgaImage& out) {
    out = TgaImage{0, 0, 0, nullptr};
    if (!data || size < 18) return false;
    if (std::memcmp(data, kTgaSignature, 12) != 0) return false;
    const int32_t width = data[12] + 256 * data[13];
    const int32_t height = data[14] + 256 * data[15];
    const int bits = data[16];
    if (bits != 24 && bits != 32) return false;
    const int bytesPerPixel = bits / 8;
    // An empty picture cannot become a texture, and a short file has no
    // defined pixels for its missing part: both are refused.
    if (width == 0 || height == 0) return false;
    const size_t pixelBytes = static_cast<size_t>(width) * height * bytesPerPixel;
    if (pixelBytes > size - 18) return false;
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(pixelBytes));
    if (!pixels) return false;
    std::memcpy(pixels, data + 18, pixelBytes);
    for (size_t i = 0; i < pixelBytes; i += bytesPerPixel) {
        const uint8_t b = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = b;
    }
    out.width = width;
    out.height = height;
    out.channels = bytesPerPixel == 3 ? 3 : 4;
    out.pixels = pixels;
    return true;
}

TgaTexture::TgaTexture() : glName(kUnloadedTexture), width(0), height(0), pixels(nullptr), channels(0) {}

TgaTexture::~TgaTexture() { release(true); }

void TgaTexture::release(bool deleteTexture) {
    // The all-ones name was never generated, so there is nothing to delete.
    if (deleteTexture && glName != kUnloadedTexture) glDeleteTextures(1, &glName);
    std::free(pixels);
    pixels = nullptr;
}

bool TgaTexture::loadFile(const char* path, int32_t filterMode) {
    TgaImage image;
    if (!readTgaFile(path, image)) return false;
    // A second load would otherwise lose the first buffer and name.
    if (pixels || glName != kUnloadedTexture) release(true);
    const uint32_t name = uploadMipmapped(image, filterMode);
    width = image.width;
    height = image.height;
    pixels = image.pixels;
    channels = image.channels;
    glName = name;
    return true;
}

uint32_t createTgaTexture(const char* path) {
    TgaImage image;
    if (!readTgaFile(path, image)) return 0;
    const uint32_t name = uploadMipmapped(image, 0);
    std::free(image.pixels);
    return name;
}

bool saveTgaFile(const char* path, int32_t width, int32_t height, uint8_t* pixels) {
    if (!path || !pixels || width < 0 || height < 0 || width > 65535 || height > 65535) return false;
    const size_t pixelBytes = static_cast<size_t>(width) * height * 3;
    std::vector<uint8_t> file(18 + pixelBytes);
    std::memcpy(file.data(), kTgaSignature, 12);
    file[12] = static_cast<uint8_t>(width % 256);
    file[13] = static_cast<uint8_t>(width / 256);
    file[14] = static_cast<uint8_t>(height % 256);
    file[15] = static_cast<uint8_t>(height / 256);
    file[16] = 24;
    file[17] = 0;
    for (size_t i = 0; i < pixelBytes; i += 3) {
        const uint8_t r = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = r;
    }
    if (pixelBytes) std::memcpy(file.data() + 18, pixels, pixelBytes);
    if (replaceDataFile(path, file.data(), file.size())) return true;
    // Nothing was written, so the caller gets its buffer back as it gave it.
    for (size_t i = 0; i < pixelBytes; i += 3) {
        const uint8_t b = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = b;
    }
    return false;
}

void destroyTgaTextures() {
    for (TgaTexture& t : tgaTextures) {
        t.release(true);
        // The names are free again and may be handed out anew; the exit-time
        // destructor must not delete them a second time.
        t.glName = kUnloadedTexture;
    }
}
