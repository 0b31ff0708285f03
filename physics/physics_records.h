#pragma once
// The engine's own records behind the public handles, on Bullet. Only the
// physics layer's sources include this header.
#include "physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

struct SimulatorRecord;
struct BodyRecord;

inline btVector3 toBt(const PhysVec& v) { return btVector3(v.x, v.y, v.z); }
inline PhysVec fromBt(const btVector3& v) {
    PhysVec r;
    r.set(v.x(), v.y(), v.z());
    return r;
}
btMatrix3x3 toBt(const PhysMat3& m);
PhysMat3 fromBt(const btMatrix3x3& m);
btTransform toBt(const PhysTransform& t);
PhysTransform fromBt(const btTransform& t);

// Tags in btCollisionObject::getUserIndex, telling bodies from the terrain.
constexpr int kBodyObjectTag = 1;
constexpr int kTerrainObjectTag = 2;

// Prints the engine's message for an exhausted pool.
void reportPoolExhausted(const char* what, const char* field);

struct GeometryRecord : PhysGeometry {
    BodyRecord* owner = nullptr;
    btVector3 size{1, 1, 1};  // full side lengths
    btTransform local = btTransform::getIdentity();
    int32_t material = 0;
    std::unique_ptr<btBoxShape> box;  // made by the body's shape rebuild
};

struct SensorRecord : PhysSensor {
    BodyRecord* owner = nullptr;
    btVector3 start{0, 0, 0};  // body space
    btVector3 line{0, 0, 0};   // body space
    float depth = 0;
    btVector3 normal{0, 0, 0};
    btVector3 contact{0, 0, 0};
    BodyRecord* hitBody = nullptr;
};

struct ControllerRecord : PhysController {
    BodyRecord* owner = nullptr;
    ForceCallback* handler = nullptr;
    float periodSeconds = 0;
    float sinceLastRun = 0;
    bool hasRun = false;
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
};

struct JointRecord;

struct BodyRecord : PhysRigidBody {
    SimulatorRecord* sim = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    std::vector<std::unique_ptr<GeometryRecord>> geometries;
    std::vector<std::unique_ptr<SensorRecord>> sensors;
    std::vector<std::unique_ptr<ControllerRecord>> controllers;
    std::vector<JointRecord*> joints;  // the joints that hold this body
    size_t sensorCursor = 0;
    bool collideConnected = false;
    bool shapeDirty = true;
    float mass = 1;
    btVector3 inertia{1, 1, 1};
    void* userData = nullptr;
    float sleepingThreshold = -1;  // negative: never sleeps
    btVector3 constantForce{0, 0, 0};
    btVector3 constantTorque{0, 0, 0};
    btVector3 forcePoint{0, 0, 0};
    bool forceAtPoint = false;

    void rebuildShape();
    void wake();
    // Contacts keep the materials they were made with; dropping them lets the
    // next collision pass make them anew with the current ones.
    void dropContacts();
    btMatrix3x3 worldInertia(bool inverse) const;
};

struct JointRecord : PhysJoint {
    SimulatorRecord* sim = nullptr;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    int32_t type = PHYS_JOINT_BALL_SOCKET;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    float lower = 0, upper = 0;
    bool limitOn = false;
    float twist = 0;
    bool twistOn = false;
    float damping = 0;
    int32_t iterations = 0;  // 0: the solver's own count
    bool enabled = false;
    std::unique_ptr<btTypedConstraint> constraint;

    void rebuild();   // remakes the Bullet constraint from the settings when enabled
    void detach();    // takes the constraint out of the world
    void applyDamping(float dt);
};

struct PairLimitFilter : btOverlapFilterCallback {
    SimulatorRecord* sim = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct SimulatorRecord : PhysSimulator {
    PhysPoolSizes sizes;
    btVector3 gravity{0, 0, 0};
    float friction[kPhysMaterialCount];
    float restitution[kPhysMaterialCount];

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairLimitFilter pairFilter;
    mutable bool pairMessageShown = false;

    std::vector<std::unique_ptr<BodyRecord>> bodies;  // creation order
    std::vector<std::unique_ptr<JointRecord>> joints;
    int32_t geometriesUsed = 0;
    int32_t sensorsUsed = 0;
    int32_t controllersUsed = 0;

    // Terrain: copies of the arrays handed over, kept for Bullet's mesh interface.
    std::vector<PhysVec> terrainVertices;
    std::vector<int32_t> terrainIndices;     // three per kept triangle
    std::vector<int32_t> terrainMaterials;   // one per kept triangle
    std::unique_ptr<btTriangleIndexVertexArray> terrainArray;
    std::unique_ptr<btBvhTriangleMeshShape> terrainShape;
    std::unique_ptr<btCollisionObject> terrainObject;

    int64_t stepCount = 0;

    void castSensors();
    void applyForces(float dt);
    void removeTerrain();
    int32_t materialIndex(int32_t index) const {
        return (index >= 0 && index < kPhysMaterialCount) ? index : 0;
    }
};
