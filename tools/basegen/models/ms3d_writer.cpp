/*
 * Turns an in-memory model into MilkShape 3D bytes and writes them to disk. writeMs3d calls
 * encodeMs3d, which runs validateMs3d before anything else, so the narrowing casts during encoding
 * can't lose part of a count or an index. Fields are then appended one by one to a growing byte
 * buffer, in a fixed order and without padding. An empty byte vector is the failure signal between
 * encoder and writer; a valid model, even one with no geometry, still yields a header.
 */
#include "models/ms3d_writer.h"

#include <cstdio>
#include <cstring>

#include "writers/image.h"

namespace basegen {

namespace {

// Byte sink for the encoder. Wider values are split by shifts, low byte first, so the output is
// little-endian on any host: u16(0x1234) appends 0x34, then 0x12.
struct Out {
    std::vector<uint8_t> bytes;
    void u8(uint8_t v) { bytes.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void f32(float v) {
        // Copies the bit pattern; a cast to uint32_t would convert the number and drop its
        // fraction.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // Fixed-size zero-terminated text field; longer text is cut.
    void text(const std::string& s, size_t size) {
        // The last byte is zero whatever the length, so size 32 keeps 31 characters. Shorter text
        // is padded with zeros to keep later fields at their offsets.
        for (size_t i = 0; i < size; ++i) u8(i + 1 < size && i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    }
};

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool validateMs3d(const Ms3dFile& file, std::string* error) {
    if (file.vertices.size() > 65535) return fail(error, "more than 65535 vertices");
    if (file.triangles.size() > 65535) return fail(error, "more than 65535 triangles");
    if (file.groups.size() > 65535) return fail(error, "more than 65535 groups");
    if (file.materials.size() > 127) return fail(error, "more than 127 materials");
    for (size_t i = 0; i < file.triangles.size(); ++i)
        for (uint16_t v : file.triangles[i].vertexIndices)
            if (v >= file.vertices.size()) return fail(error, "triangle " + std::to_string(i) + " has a bad vertex index");
    for (size_t g = 0; g < file.groups.size(); ++g) {
        const Ms3dGroup& group = file.groups[g];
        if (group.triangles.size() > 65535) return fail(error, "group " + std::to_string(g) + " is too large");
        for (uint16_t t : group.triangles)
            if (t >= file.triangles.size()) return fail(error, "group " + std::to_string(g) + " has a bad triangle index");
        if (group.materialIndex < -1 || group.materialIndex >= static_cast<int>(file.materials.size()))
            return fail(error, "group " + std::to_string(g) + " has a bad material index");
    }
    // Long paths are refused, whereas long names are merely cut by text(): a shortened path would
    // point at another file.
    for (const Ms3dMaterial& m : file.materials)
        if (m.texture.size() > 127 || m.alphaMap.size() > 127) return fail(error, "texture path longer than 127 characters");
    return true;
}

std::vector<uint8_t> encodeMs3d(const Ms3dFile& file, std::string* error) {
    if (!validateMs3d(file, error)) return {};
    Out out;
    // Per item: 15 bytes a vertex, 70 a triangle (2 + 6 + 36 + 12 + 12 + 2), 361 a material.
    // Groups vary in length and aren't counted; the vector grows if the 64 spare bytes run out.
    out.bytes.reserve(14 + file.vertices.size() * 15 + file.triangles.size() * 70 + file.materials.size() * 361 + 64);
    const char* id = "MS3D000000";
    for (int i = 0; i < 10; ++i) out.u8(static_cast<uint8_t>(id[i]));
    out.u32(4);

    out.u16(static_cast<uint16_t>(file.vertices.size()));
    for (const Ms3dVertex& v : file.vertices) {
        out.u8(0);
        out.f32(v.x);
        out.f32(v.y);
        out.f32(v.z);
        out.u8(static_cast<uint8_t>(v.boneId));
        out.u8(0);
    }

    out.u16(static_cast<uint16_t>(file.triangles.size()));
    for (const Ms3dTriangle& t : file.triangles) {
        out.u16(0);
        for (uint16_t v : t.vertexIndices) out.u16(v);
        for (const auto& n : t.normals)
            for (float c : n) out.f32(c);
        // The three s values come before the three t values; they are not stored as pairs.
        for (float s : t.s) out.f32(s);
        for (float tc : t.t) out.f32(tc);
        out.u8(t.smoothingGroup);
        out.u8(t.groupIndex);
    }

    out.u16(static_cast<uint16_t>(file.groups.size()));
    for (const Ms3dGroup& g : file.groups) {
        out.u8(0);
        out.text(g.name, 32);
        out.u16(static_cast<uint16_t>(g.triangles.size()));
        for (uint16_t t : g.triangles) out.u16(t);
        // -1 becomes byte 0xFF; the limit of 127 materials keeps the highest index, 126, within
        // int8_t.
        out.u8(static_cast<uint8_t>(static_cast<int8_t>(g.materialIndex)));
    }

    out.u16(static_cast<uint16_t>(file.materials.size()));
    for (const Ms3dMaterial& m : file.materials) {
        out.text(m.name, 32);
        for (float c : m.ambient) out.f32(c);
        for (float c : m.diffuse) out.f32(c);
        for (float c : m.specular) out.f32(c);
        for (float c : m.emissive) out.f32(c);
        out.f32(m.shininess);
        out.f32(m.transparency);
        out.u8(0);
        out.text(m.texture, 128);
        out.text(m.alphaMap, 128);
    }

    // What MilkShape keeps after the materials; the game stops reading before it.
    out.f32(file.animationFps);
    out.f32(file.currentTime);
    out.u32(static_cast<uint32_t>(file.totalFrames));
    out.u16(0);  // joints
    return out.bytes;
}

bool writeMs3d(const std::string& path, const Ms3dFile& file) {
    std::string error;
    const std::vector<uint8_t> bytes = encodeMs3d(file, &error);
    if (bytes.empty()) {
        std::fprintf(stderr, "basegen: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    if (!writeBytes(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "basegen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace basegen
