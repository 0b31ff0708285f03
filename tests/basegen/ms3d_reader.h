/*
 * Decodes a whole model from a byte string into plain structs. parse walks one Cursor from front
 * to back, through vertices, triangles, groups and materials in that order, and appends to a
 * Model. A read past the end yields an empty value and sets a failure flag that stays set, so
 * parse can keep reading and look at ok() in its loops and once after the materials. A failed
 * parse can leave the Model partly filled.
 */
#pragma once
// A reader of .ms3d bytes written for the tests from the file layout alone,
// so the writer is checked against the format and not against itself.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ms3dtest {

struct Vertex {
    float p[3];
    int8_t bone;
};
struct Triangle {
    uint16_t v[3];
    float n[3][3];
    float s[3], t[3];
    uint8_t group;
};
struct Group {
    std::string name;
    std::vector<uint16_t> triangles;
    int8_t material;
};
struct Material {
    std::string name;
    float emissive[4];
    std::string texture;
};
struct Model {
    int32_t version = 0;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Group> groups;
    std::vector<Material> materials;
    size_t endOfMaterials = 0;  // byte offset where the game stops reading
    size_t size = 0;
};

// Keeps a reference to the bytes, so the string must outlive the cursor. A failed read leaves pos_
// where it was; a shorter read may still succeed afterwards, but ok_ never returns to true.
class Cursor {
public:
    Cursor(const std::string& b) : bytes_(b) {}
    bool ok() const { return ok_; }
    size_t pos() const { return pos_; }
    template <typename T>
    T get() {
        T v{};
        if (pos_ + sizeof(T) > bytes_.size()) {
            ok_ = false;
            return v;
        }
        // Copied rather than cast because fields are unaligned: the first vertex's floats start at
        // byte 17, after 10 + 4 + 2 header bytes and one skipped byte.
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    std::string text(size_t n) {
        if (pos_ + n > bytes_.size()) {
            ok_ = false;
            return {};
        }
        std::string s(bytes_.data() + pos_, n);
        pos_ += n;
        // The cursor has moved by all n bytes wherever the text ends. Without a NUL, find gives
        // npos and the full n characters are kept.
        return s.substr(0, s.find('\0'));
    }

private:
    const std::string& bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// False when the bytes are not a well-formed model (bad id, version, short
// data or an index out of range).
inline bool parse(const std::string& bytes, Model* m) {
    // Records are appended, so m should be a fresh Model.
    Cursor c(bytes);
    if (c.text(10) != "MS3D000000") return false;
    m->version = c.get<int32_t>();
    if (m->version != 3 && m->version != 4) return false;
    const uint16_t nv = c.get<uint16_t>();
    for (int i = 0; i < nv && c.ok(); ++i) {
        Vertex v;
        c.get<uint8_t>();
        for (float& f : v.p) f = c.get<float>();
        v.bone = c.get<int8_t>();
        c.get<uint8_t>();
        m->vertices.push_back(v);
    }
    const uint16_t nt = c.get<uint16_t>();
    for (int i = 0; i < nt && c.ok(); ++i) {
        Triangle t;
        c.get<uint16_t>();
        for (uint16_t& v : t.v) {
            v = c.get<uint16_t>();
            // An index read after the data ran out is 0 and may pass here; the ok() test after the
            // materials catches that.
            if (v >= nv) return false;
        }
        for (auto& n : t.n)
            for (float& f : n) f = c.get<float>();
        for (float& f : t.s) f = c.get<float>();
        for (float& f : t.t) f = c.get<float>();
        c.get<uint8_t>();
        t.group = c.get<uint8_t>();
        m->triangles.push_back(t);
    }
    const uint16_t ng = c.get<uint16_t>();
    for (int i = 0; i < ng && c.ok(); ++i) {
        Group g;
        c.get<uint8_t>();
        g.name = c.text(32);
        const uint16_t n = c.get<uint16_t>();
        for (int k = 0; k < n && c.ok(); ++k) {
            const uint16_t t = c.get<uint16_t>();
            if (t >= nt) return false;
            g.triangles.push_back(t);
        }
        g.material = c.get<int8_t>();
        m->groups.push_back(g);
    }
    const uint16_t nm = c.get<uint16_t>();
    for (int i = 0; i < nm && c.ok(); ++i) {
        Material mat;
        mat.name = c.text(32);
        for (int k = 0; k < 12; ++k) c.get<float>();
        for (float& f : mat.emissive) f = c.get<float>();
        c.get<float>();
        c.get<float>();
        c.get<uint8_t>();
        mat.texture = c.text(128);
        c.text(128);
        m->materials.push_back(mat);
    }
    if (!c.ok()) return false;
    // Materials follow groups in the file, so their count is known only now. -1 means no material.
    for (const Group& g : m->groups)
        if (g.material != -1 && (g.material < 0 || g.material >= nm)) return false;
    m->endOfMaterials = c.pos();
    m->size = bytes.size();
    return true;
}

inline void corner(const Model& m, const Triangle& t, int k, float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = m.vertices[t.v[k]].p[i];
}

}  // namespace ms3dtest
