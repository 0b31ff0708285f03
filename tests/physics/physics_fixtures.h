#pragma once
// Small worlds built by the physics tests themselves.
#include <vector>

#include <gtest/gtest.h>

#include "physics/physics.h"

namespace physfix {

inline PhysVec vec(float x, float y, float z) {
    PhysVec v;
    v.set(x, y, z);
    return v;
}

inline void expectVec(const PhysVec& v, const PhysVec& want, float tol, const char* what = "") {
    EXPECT_NEAR(v.x, want.x, tol) << what;
    EXPECT_NEAR(v.y, want.y, tol) << what;
    EXPECT_NEAR(v.z, want.z, tol) << what;
}

// Owns a simulator for the length of a test.
struct World {
    PhysSimulator* sim;
    explicit World(const PhysVec& gravity = vec(0, -8, 0), const PhysPoolSizes& sizes = PhysPoolSizes())
        : sim(PhysSimulator::create(sizes, gravity)) {}
    ~World() { PhysSimulator::destroy(sim); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    PhysSimulator* operator->() const { return sim; }
};

// A triangle soup that the tests hand to setTerrainMesh.
struct Mesh {
    std::vector<PhysVec> vertices;
    std::vector<PhysTerrainTriangle> triangles;

    void addTriangle(const PhysVec& a, const PhysVec& b, const PhysVec& c, int32_t material = 0) {
        int32_t base = static_cast<int32_t>(vertices.size());
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        PhysTerrainTriangle t;
        t.vertexIndices[0] = base;
        t.vertexIndices[1] = base + 1;
        t.vertexIndices[2] = base + 2;
        t.material = material;
        triangles.push_back(t);
    }
    // Square x, z in [x0, x1] x [z0, z1] at height y, counter-clockwise seen from above.
    void addFloor(float x0, float z0, float x1, float z1, float y, int32_t material = 0) {
        addTriangle(vec(x0, y, z0), vec(x0, y, z1), vec(x1, y, z1), material);
        addTriangle(vec(x0, y, z0), vec(x1, y, z1), vec(x1, y, z0), material);
    }
    void applyTo(PhysSimulator* sim) const {
        sim->setTerrainMesh(vertices.data(), static_cast<int32_t>(vertices.size()), triangles.data(),
                            static_cast<int32_t>(triangles.size()));
    }
};

// A body with one box geometry of the given full size and the box inertia of that size.
inline PhysRigidBody* makeBox(PhysSimulator* sim, const PhysVec& size, float mass, const PhysVec& position,
                              int32_t material = 0) {
    PhysRigidBody* body = sim->createRigidBody();
    if (!body) return nullptr;
    PhysGeometry* g = body->addGeometry();
    g->setBoxSize(size);
    g->setMaterial(material);
    body->updateBoundingInfo();
    body->setInertiaTensor(PhysRigidBody::boxInertiaTensor(size, mass));
    body->setMass(mass);
    body->setPosition(position);
    return body;
}

}  // namespace physfix
