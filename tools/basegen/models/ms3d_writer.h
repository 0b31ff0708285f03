#pragma once
// The MilkShape 3D file as the game reads it: header, vertices, triangles,
// groups and materials, followed by the animation fields and an empty joint
// list that MilkShape tools expect after the materials.
#include <cstdint>
#include <string>
#include <vector>

namespace basegen {

struct Ms3dVertex {
    float x = 0, y = 0, z = 0;  // model space, y up
    int8_t boneId = -1;         // -1 = no joint
};

struct Ms3dTriangle {
    uint16_t vertexIndices[3] = {0, 0, 0};
    float normals[3][3] = {};  // one normal per corner
    float s[3] = {};           // 0 = left column of the texture
    float t[3] = {};           // as stored in the file: 0 = top row of the texture
    uint8_t smoothingGroup = 1;
    uint8_t groupIndex = 0;
};

struct Ms3dGroup {
    std::string name;                // at most 31 characters are kept
    std::vector<uint16_t> triangles;  // indices into the triangle list
    int materialIndex = -1;          // -1 = none
};

struct Ms3dMaterial {
    std::string name;  // at most 31 characters are kept
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float emissive[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // RGB = lamp colour in lamp models
    float shininess = 0.0f;
    float transparency = 1.0f;  // 1 = opaque
    std::string texture;        // relative to the game's working directory; at most 127 characters
    std::string alphaMap;
};

struct Ms3dFile {
    std::vector<Ms3dVertex> vertices;      // at most 65535
    std::vector<Ms3dTriangle> triangles;   // at most 65535
    std::vector<Ms3dGroup> groups;         // at most 65535
    std::vector<Ms3dMaterial> materials;   // at most 127 (group material indices are int8)
    float animationFps = 24.0f;
    float currentTime = 0.0f;
    int32_t totalFrames = 30;
};

// Checks counts, indices and string lengths; on failure returns false and,
// when error is given, says why.
bool validateMs3d(const Ms3dFile& file, std::string* error);

// The file's bytes (version 4); empty when validateMs3d fails.
std::vector<uint8_t> encodeMs3d(const Ms3dFile& file, std::string* error = nullptr);

// Encodes and writes path, creating its folders; false (with a message on
// stderr) when the model is invalid or the file cannot be written.
bool writeMs3d(const std::string& path, const Ms3dFile& file);

}  // namespace basegen
