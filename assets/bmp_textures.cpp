/*
 * Turns BMP files into GL textures. The fixed sets go through loadTextureSet, which reads all
 * pictures of a set into memory before it creates a GL name; createBmpTexture and loadCubeMapFaces
 * handle one picture at a time. Each decoded picture is freed once GL has made its own copy.
 * Uploading needs a current GL context and leaves the last texture bound.
 */
#include "assets/bmp_textures.h"

#include "platform/data_file.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <cstdio>

uint32_t screenTextures[kScreenTextureCount];
uint32_t bmpTextures[kBmpTextureCount];
uint32_t skyTextures[kSkyTextureCount];
uint32_t staticCubeMap;

namespace {

// The reader's rows are tightly packed RGB, so uploads unpack byte-aligned.
struct TightUnpack {
    TightUnpack() {
        // Under GL's default alignment of 4 a picture 3 pixels wide, with 9-byte rows, would be
        // read in steps of 12 and come out skewed. The push lets the destructor give the caller
        // its own pixel-store settings back.
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpack() { glPopClientAttrib(); }
};

// One fixed set: the files in index order, which of them are nearest-filtered.
bool loadTextureSet(uint32_t* names, int count, const char* const* paths, bool (*nearest)(int)) {
    // Sized for the largest set, so count may not exceed kBmpTextureCount. Reading finishes before
    // names is touched, so a failure at picture k frees the k already read and leaves the names as
    // they were.
    BmpImage* images[kBmpTextureCount] = {};
    for (int k = 0; k < count; ++k) {
        images[k] = loadTextureBmp(paths[k]);
        if (!images[k]) {
            for (int j = 0; j < k; ++j) freeBmpImage(images[j]);
            return false;
        }
    }
    glGenTextures(count, names);
    TightUnpack unpack;
    for (int k = 0; k < count; ++k) {
        glBindTexture(GL_TEXTURE_2D, names[k]);
        const BmpImage* im = images[k];
        if (nearest(k)) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            // Level 0 alone is enough here because GL_NEAREST asks for no mipmaps; the other
            // branch needs the full chain for its filter.
            glTexImage2D(GL_TEXTURE_2D, 0, 3, im->width, im->height, 0, GL_RGB, GL_UNSIGNED_BYTE, im->pixels);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            gluBuild2DMipmaps(GL_TEXTURE_2D, 3, im->width, im->height, GL_RGB, GL_UNSIGNED_BYTE, im->pixels);
        }
    }
    for (int k = 0; k < count; ++k) freeBmpImage(images[k]);
    return true;
}

// "dir/texNN.bmp" for k = 0 .. count - 1.
struct NumberedPaths {
    char text[kBmpTextureCount][40];
    const char* paths[kBmpTextureCount];
    NumberedPaths(const char* dir, int count) {
        for (int k = 0; k < count; ++k) {
            std::snprintf(text[k], sizeof text[k], "%s/tex%02d.bmp", dir, k);
            // Points into this object's own text, so the object must outlive the use of paths, and
            // a copy would still point at the original's buffers.
            paths[k] = text[k];
        }
    }
};

bool neverNearest(int) { return false; }
bool alwaysNearest(int) { return true; }
// Slots 1 to 5, tex01.bmp to tex05.bmp, keep hard pixel edges; the rest of the set is mipmapped.
bool hudNearest(int k) { return k >= 1 && k <= 5; }

}  // namespace

BmpImage* loadTextureBmp(const char* path) {
    if (!path) return nullptr;
    // Only an existence test: the reader opens the file itself.
    FILE* f = openDataFile(path, "rb");
    if (!f) return nullptr;
    std::fclose(f);
    return readBmpImage(path);
}

BmpImage* loadMaterialBmp(const char* path) { return loadTextureBmp(path); }

uint32_t createBmpTexture(const char* path) {
    BmpImage* image = loadMaterialBmp(path);
    if (!image || !image->pixels) {
        freeBmpImage(image);
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    {
        TightUnpack unpack;
        gluBuild2DMipmaps(GL_TEXTURE_2D, 3, image->width, image->height, GL_RGB, GL_UNSIGNED_BYTE, image->pixels);
    }
    freeBmpImage(image);
    return name;
}

bool loadScreenTextures() {
    // Listed by slot, not by file number: slot 0 gets tex42.bmp and slot 2 gets tex00.bmp.
    static const char* const paths[kScreenTextureCount] = {
        "base/textures/tex42.bmp", "base/textures/tex41.bmp", "base/textures/tex00.bmp",
        "base/textures/tex40.bmp"};
    return loadTextureSet(screenTextures, kScreenTextureCount, paths, neverNearest);
}

bool loadBmpTextures() {
    const NumberedPaths files("base/textures", kBmpTextureCount);
    return loadTextureSet(bmpTextures, kBmpTextureCount, files.paths, hudNearest);
}

bool loadSkyTextures() {
    const NumberedPaths files("base/sky", kSkyTextureCount);
    return loadTextureSet(skyTextures, kSkyTextureCount, files.paths, alwaysNearest);
}

bool loadCubeMapFaces() {
    static const char* const faces[6] = {"right.bmp", "left.bmp", "top.bmp", "bottom.bmp", "back.bmp", "front.bmp"};
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);
    glGenTextures(1, &staticCubeMap);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, staticCubeMap);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_R, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    bool all = true;
    {
        TightUnpack unpack;
        for (int i = 0; i < 6; ++i) {
            BmpImage* image = loadTextureBmp(faces[i]);
            if (!image) {
                all = false;
                continue;
            }
            // The six face targets are consecutive, so the order of faces is the mapping: i = 0
            // puts right.bmp on positive X, i = 3 bottom.bmp on negative Y and i = 5 front.bmp on
            // negative Z.
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + i, 0, GL_RGB8, image->width, image->height, 0, GL_RGB,
                         GL_UNSIGNED_BYTE, image->pixels);
            freeBmpImage(image);
        }
    }
    // The exit state is fixed, cube mapping off and 2D texturing on, whatever the caller had.
    glDisable(GL_TEXTURE_CUBE_MAP_ARB);
    glEnable(GL_TEXTURE_2D);
    return all;
}
