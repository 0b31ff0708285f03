/*
 * Turns plain structs into the little-endian bytes of an .ms3d file. A test fills or edits a
 * Model, and encode walks it in file order: header, vertices, triangles, groups, materials, with a
 * 16-bit count before each list. encode does not validate, so a test can produce wrong ids,
 * versions or indices on purpose. twoTriangleSquare supplies a model that loads, as a starting
 * point for such edits.
 */
#pragma once
// Writes small .ms3d file images for the model tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ms3dfixture {

struct Vertex {
    float x, y, z;
    int8_t bone = 0;
};
struct Triangle {
    uint16_t v[3];
    float normals[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    float s[3] = {0, 0, 0};
    float t[3] = {0, 0, 0};
};
struct Group {
    std::vector<uint16_t> triangles;
    // 0xFF stands for no material.
    uint8_t material = 0xFF;
};
struct Material {
    float ambient[4] = {0.1f, 0.2f, 0.3f, 1};
    float diffuse[4] = {0.4f, 0.5f, 0.6f, 1};
    float specular[4] = {0.7f, 0.8f, 0.9f, 1};
    float emissive[4] = {1, 0.5f, 0.25f, 1};
    float shininess = 12;
    float transparency = 1;
    std::string texture;
};

struct Model {
    // Exactly ten characters without a terminator, so it must be handled by length and not as a C
    // string.
    char id[10] = {'M', 'S', '3', 'D', '0', '0', '0', '0', '0', '0'};
    int32_t version = 4;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Group> groups;
    std::vector<Material> materials;
};

class Bytes {
public:
    std::vector<uint8_t> data;
    void u8(uint8_t v) { data.push_back(v); }
    // Low byte first whatever the host's byte order: 300 is appended as 0x2C, 0x01.
    void u16(uint16_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void i32(int32_t v) {
        // Shifting the unsigned copy keeps negative values well defined; -1 becomes four 0xFF
        // bytes.
        const uint32_t u = static_cast<uint32_t>(v);
        for (int k = 0; k < 4; ++k) u8((u >> (8 * k)) & 0xFF);
    }
    void f32(float f) {
        uint32_t u;
        // Copies the bit pattern without converting the number: 1.0f is 0x3F800000 and is appended
        // as 00 00 80 3F.
        std::memcpy(&u, &f, 4);
        i32(static_cast<int32_t>(u));
    }
    void chars(const char* s, size_t n) {
        for (size_t k = 0; k < n; ++k) u8(static_cast<uint8_t>(s[k]));
    }
};

inline std::vector<uint8_t> encode(const Model& m) {
    Bytes b;
    b.chars(m.id, 10);
    b.i32(m.version);
    // The count wraps above 65535, so models must stay within 16 bits.
    b.u16(static_cast<uint16_t>(m.vertices.size()));
    for (const Vertex& v : m.vertices) {
        b.u8(0);
        b.f32(v.x);
        b.f32(v.y);
        b.f32(v.z);
        b.u8(static_cast<uint8_t>(v.bone));
        b.u8(1);
    }
    b.u16(static_cast<uint16_t>(m.triangles.size()));
    for (const Triangle& t : m.triangles) {
        b.u16(0);
        for (uint16_t v : t.v) b.u16(v);
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) b.f32(t.normals[k][a]);
        // All three s values come before the three t values; they are not stored as pairs. A
        // triangle record is 70 bytes.
        for (float s : t.s) b.f32(s);
        for (float tt : t.t) b.f32(tt);
        b.u8(1);
        b.u8(0);
    }
    b.u16(static_cast<uint16_t>(m.groups.size()));
    for (const Group& g : m.groups) {
        b.u8(0);
        // The initialiser zeroes the rest of the array, so all 32 bytes written are defined.
        char name[32] = "group";
        b.chars(name, 32);
        b.u16(static_cast<uint16_t>(g.triangles.size()));
        for (uint16_t t : g.triangles) b.u16(t);
        b.u8(g.material);
    }
    b.u16(static_cast<uint16_t>(m.materials.size()));
    for (const Material& mat : m.materials) {
        char name[32] = "material";
        b.chars(name, 32);
        for (const float* c : {mat.ambient, mat.diffuse, mat.specular, mat.emissive})
            for (int k = 0; k < 4; ++k) b.f32(c[k]);
        b.f32(mat.shininess);
        b.f32(mat.transparency);
        b.u8(0);
        char path[128] = {};
        // Copies at most 127 characters into a zeroed array, so the field stays terminated and a
        // longer path is cut.
        std::strncpy(path, mat.texture.c_str(), 127);
        b.chars(path, 128);
        char alpha[128] = {};
        b.chars(alpha, 128);
    }
    return b.data;
}

// Two triangles making the square (-1, -1)..(1, 1) at z 0, one group, one material.
inline Model twoTriangleSquare(const std::string& texture = "") {
    Model m;
    // The corners run counter-clockwise from (-1, -1), and the two triangles share the diagonal
    // from 0 to 2. Bone 3 on the first vertex differs from the default 0, so a test can see that
    // it is read.
    m.vertices = {{-1, -1, 0, 3}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    Triangle a;
    a.v[0] = 0; a.v[1] = 1; a.v[2] = 2;
    a.s[0] = 0; a.s[1] = 1; a.s[2] = 1;
    a.t[0] = 0; a.t[1] = 0; a.t[2] = 1;
    Triangle b;
    b.v[0] = 0; b.v[1] = 2; b.v[2] = 3;
    b.s[0] = 0; b.s[1] = 1; b.s[2] = 0;
    b.t[0] = 0; b.t[1] = 1; b.t[2] = 1;
    m.triangles = {a, b};
    Group g;
    g.triangles = {0, 1};
    g.material = 0;
    m.groups = {g};
    Material mat;
    mat.texture = texture;
    m.materials = {mat};
    return m;
}

}  // namespace ms3dfixture
