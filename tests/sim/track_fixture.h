#pragma once
// Small tracks written by the tests themselves: a collision model as an
// .ms3d file, and route points as a level.ai file.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/paths.h"

namespace fixture {

struct Vertex {
    float x, y, z;
};
struct Triangle {
    uint16_t a, b, c;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;

    // A flat rectangle at height y, wound counter-clockwise seen from above.
    void addQuad(float x0, float z0, float x1, float z1, float y) {
        // Indices start at the current vertex count, so quads share no vertices: a second quad
        // gets base 4 and the triangles 4,7,6 and 4,6,5. The winding holds for x0 < x1 and z0 <
        // z1; swapping one pair turns the face downward.
        const uint16_t base = static_cast<uint16_t>(vertices.size());
        vertices.push_back({x0, y, z0});
        vertices.push_back({x1, y, z0});
        vertices.push_back({x1, y, z1});
        vertices.push_back({x0, y, z1});
        // Seen from +y, (x0,z1) -> (x1,z1) -> (x1,z0) turns counter-clockwise.
        triangles.push_back({static_cast<uint16_t>(base + 0), static_cast<uint16_t>(base + 3),
                             static_cast<uint16_t>(base + 2)});
        triangles.push_back({static_cast<uint16_t>(base + 0), static_cast<uint16_t>(base + 2),
                             static_cast<uint16_t>(base + 1)});
    }
};

inline void put(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
// Callers name T where a literal would deduce the wrong width: a plain 0 is an int and would write
// four bytes into a one-byte field, shifting everything after it.
template <class T>
inline void putValue(std::string& out, T v) {
    put(out, &v, sizeof v);
}

// The mesh as an .ms3d file: one group, no material.
inline std::string ms3dBytes(const Mesh& mesh) {
    std::string out = "MS3D000000";
    putValue<int32_t>(out, 4);
    putValue<uint16_t>(out, static_cast<uint16_t>(mesh.vertices.size()));
    // Fields go out one at a time so that no struct padding reaches the file: 1 + 12 + 1 + 1 = 15
    // bytes per vertex. The -1 means the vertex is tied to no joint.
    for (const Vertex& v : mesh.vertices) {
        putValue<uint8_t>(out, 0);
        putValue(out, v.x);
        putValue(out, v.y);
        putValue(out, v.z);
        putValue<int8_t>(out, -1);
        putValue<uint8_t>(out, 0);
    }
    putValue<uint16_t>(out, static_cast<uint16_t>(mesh.triangles.size()));
    for (const Triangle& t : mesh.triangles) {
        putValue<uint16_t>(out, 0);
        putValue(out, t.a);
        putValue(out, t.b);
        putValue(out, t.c);
        // Nine floats are three corner normals; i % 3 == 1 picks the y part, so each is (0, 1, 0)
        // whatever the slope of the triangle. The six zeros after them are texture coordinates.
        for (int i = 0; i < 9; i++) putValue<float>(out, i % 3 == 1 ? 1.0f : 0.0f);
        for (int i = 0; i < 6; i++) putValue<float>(out, 0.0f);
        putValue<uint8_t>(out, 0);
        putValue<uint8_t>(out, 0);
    }
    putValue<uint16_t>(out, 1);
    putValue<uint8_t>(out, 0);
    // The array initialiser fills the rest of the 32 bytes with zeros, so the fixed-width name
    // field is fully defined.
    char name[32] = "ground";
    put(out, name, 32);
    putValue<uint16_t>(out, static_cast<uint16_t>(mesh.triangles.size()));
    // The single group lists each triangle, since a triangle left out would belong to no group.
    for (size_t i = 0; i < mesh.triangles.size(); i++) putValue<uint16_t>(out, static_cast<uint16_t>(i));
    putValue<int8_t>(out, -1);
    putValue<uint16_t>(out, 0);
    return out;
}

struct Point {
    int32_t x, y, z, w, k;
};

// The count is written as given and not compared with the number of points, so a test can also
// produce a header that disagrees with its data.
inline std::string levelAiBytes(const std::vector<Point>& points, int32_t count) {
    std::string out;
    putValue(out, count);
    for (const Point& p : points) {
        putValue(out, p.x);
        putValue(out, p.y);
        putValue(out, p.z);
        putValue(out, p.w);
        putValue(out, p.k);
    }
    return out;
}

inline bool writeBytes(const std::string& path, const std::string& bytes) {
    return testsupport::writeFile(path, bytes.data(), bytes.size());
}

// An oval of route points around (cx, cz): straights along x, half-circle ends.
inline std::vector<Point> ovalRoute(float cx, float cz, float halfStraight, float radius, int32_t y,
                                    int pointsPerEnd) {
    std::vector<Point> pts;
    const int straightSteps = 4;
    auto add = [&](float x, float z) {
        pts.push_back({static_cast<int32_t>(std::lround(x)), y, static_cast<int32_t>(std::lround(z)), 0, 0});
    };
    // Lower straight (z = cz - radius), driving +x.
    for (int i = 0; i < straightSteps; i++)
        add(cx - halfStraight + 2 * halfStraight * i / straightSteps, cz - radius);
    // Each run stops one step before its end because the next run begins there: at i = 0 the angle
    // is -90 degrees, which gives (cx + halfStraight, cz - radius), the corner the straight left
    // out. The loop therefore has 8 + 2 * pointsPerEnd points and does not repeat its first one at
    // the end.
    for (int i = 0; i < pointsPerEnd; i++) {
        const double a = -M_PI / 2 + M_PI * i / pointsPerEnd;
        add(cx + halfStraight + radius * std::cos(a), cz + radius * std::sin(a));
    }
    for (int i = 0; i < straightSteps; i++)
        add(cx + halfStraight - 2 * halfStraight * i / straightSteps, cz + radius);
    for (int i = 0; i < pointsPerEnd; i++) {
        const double a = M_PI / 2 + M_PI * i / pointsPerEnd;
        add(cx - halfStraight + radius * std::cos(a), cz + radius * std::sin(a));
    }
    return pts;
}

// The game's paths of track n's files, as the loaders name them.
inline std::string trackFile(int track, const char* name) {
    return "base/maps/" + std::to_string(track) + "/" + name;
}
inline std::string collisionFile(int track) { return trackFile(track, "map.ms3d"); }
inline std::string visualFile(int track) { return trackFile(track, "mapvisual.ms3d"); }
inline std::string lightFile(int track) { return trackFile(track, "light.ms3d"); }
inline std::string routeFile(int track) { return trackFile(track, "points/level.ai"); }

// Every file of a small track that loads: flat ground under all the grids,
// the same ground as its drawn model (no materials, so no textures), one
// lamp, and an oval route of 24 points round the grids.
inline bool writeTrack(int track) {
    Mesh ground;
    ground.addQuad(-700, -400, 700, 600, -8);
    Mesh lamp;
    lamp.vertices = {{0, 10, 0}, {0, 10, 1}, {1, 10, 1}};
    lamp.triangles = {{0, 1, 2}};
    return writeBytes(collisionFile(track), ms3dBytes(ground)) && writeBytes(visualFile(track), ms3dBytes(ground)) &&
           writeBytes(lightFile(track), ms3dBytes(lamp)) &&
           writeBytes(routeFile(track), levelAiBytes(ovalRoute(0, 100, 240, 150, -5, 8), 24));
}

}  // namespace fixture
