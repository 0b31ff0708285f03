// The simulator: Bullet world, pools, materials, terrain and the sub-step loop.
#include "physics/physics_records.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <cmath>
#include <cstdio>

namespace {

SimulatorRecord* rec(PhysSimulator* s) { return static_cast<SimulatorRecord*>(s); }
const SimulatorRecord* rec(const PhysSimulator* s) { return static_cast<const SimulatorRecord*>(s); }

// Material of one side of a new contact: a body's box carries its material in
// the shape's user index, a terrain triangle in the terrain's table.
int32_t contactMaterial(const btCollisionObjectWrapper* wrap, int index, const SimulatorRecord** sim) {
    const btCollisionObject* object = wrap->getCollisionObject();
    if (object->getUserIndex() == kTerrainObjectTag) {
        const auto* s = static_cast<const SimulatorRecord*>(object->getUserPointer());
        *sim = s;
        // Bullet hands over the triangle's number in the mesh. terrainMaterials lines up with it
        // because setTerrainMesh adds one entry for each triangle it keeps.
        if (index >= 0 && index < static_cast<int>(s->terrainMaterials.size()))
            return s->terrainMaterials[index];
        return 0;
    }
    if (object->getUserIndex() == kBodyObjectTag) {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        *sim = body->sim;
        const btCollisionShape* shape = wrap->getCollisionShape();
        // For a compound, Bullet wraps the child that touches, so this is the single box, whose
        // user index was set by rebuildShape or setMaterial.
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return shape->getUserIndex();
        return body->geometries.empty() ? 0 : body->geometries[0]->material;
    }
    return 0;
}

// Contact softness between bodies joined to each other: error reduction per
// step and constraint force mixing (Bullet's units, scaled by 1 / step there).
constexpr float kJoinedContactErp = 0.1f;
constexpr float kJoinedContactCfm = 0.05f;

// Bullet calls this for each new contact point. The callback is one global for the process, so the
// simulator is found through the objects' user pointers. Both sides lie in the same world, so it
// does not matter which lookup writes sim last.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const SimulatorRecord* sim = nullptr;
    int32_t m0 = contactMaterial(w0, index0, &sim);
    int32_t m1 = contactMaterial(w1, index1, &sim);
    if (!sim) return false;
    // PhysGeometry::setMaterial and setTerrainMesh store material numbers unchecked, so they pass
    // through materialIndex before they index the tables.
    m0 = sim->materialIndex(m0);
    m1 = sim->materialIndex(m1);
    // The two sides multiply: the default friction of 0.5 on both gives 0.25, and a zero on one
    // side wins.
    cp.m_combinedFriction = sim->friction[m0] * sim->friction[m1];
    cp.m_combinedRestitution = sim->restitution[m0] * sim->restitution[m1];
    // Joined parts that touch where their joint holds them cannot be pushed
    // apart; a hard contact would fight the joint for ever, a soft one settles.
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    if (o0->getUserIndex() == kBodyObjectTag && o1->getUserIndex() == kBodyObjectTag) {
        const auto* b0 = static_cast<const BodyRecord*>(o0->getUserPointer());
        const auto* b1 = static_cast<const BodyRecord*>(o1->getUserPointer());
        for (const JointRecord* j : b0->joints) {
            if (j->enabled && (j->a == b1 || j->b == b1)) {
                cp.m_contactERP = kJoinedContactErp;
                cp.m_contactCFM = kJoinedContactCfm;
                // Without these flags Bullet ignores the two values set above and uses the
                // solver's own.
                cp.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP;
                break;
            }
        }
    }
    return true;
}

// Closest hit along a line, skipping the sensor's own body.
struct SensorRayCallback : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* own;
    SensorRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), own(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Sensor lines are anchored to their body and may pass through its boxes, which would
        // otherwise hide what lies beyond.
        if (proxy->m_clientObject == own) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
};

bool finite(const PhysVec& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void reportPoolExhausted(const char* what, const char* field) {
    std::fprintf(stderr, "Run out of %s. Increase '%s'.\n", what, field);
    std::fflush(stderr);
}

// An installed filter callback replaces Bullet's own group and mask test, so that test is repeated
// first. At the limit only new pairs are refused: objects already paired go on colliding, while
// newcomers pass through each other.
bool PairLimitFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                    (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides) return false;
    btOverlappingPairCache* cache = sim->world->getPairCache();
    int limit = sim->sizes.overlapPairsCount < 0 ? 0 : sim->sizes.overlapPairsCount;
    if (cache->getNumOverlappingPairs() < limit) return true;
    if (cache->findPair(p0, p1)) return true;  // an existing pair stays
    // One message per call of advance, which clears the flag; a crowded scene would otherwise
    // print one for each refused pair.
    if (!sim->pairMessageShown) {
        reportPoolExhausted("OverlapPairs", "overlapPairsCount");
        sim->pairMessageShown = true;
    }
    return false;
}

PhysSimulator* PhysSimulator::create(const PhysPoolSizes& sizes, const PhysVec& gravity) {
    auto* s = new SimulatorRecord;
    s->sizes = sizes;
    s->gravity = toBt(gravity);
    for (int i = 0; i < kPhysMaterialCount; ++i) {
        s->friction[i] = 0.5f;
        s->restitution[i] = 0.0f;
    }
    // Each part is built before the one that takes a pointer to it. The world owns none of them,
    // so destroy resets the world first.
    s->config = std::make_unique<btDefaultCollisionConfiguration>();
    s->dispatcher = std::make_unique<btCollisionDispatcher>(s->config.get());
    s->broadphase = std::make_unique<btDbvtBroadphase>();
    s->solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    s->world = std::make_unique<btDiscreteDynamicsWorld>(s->dispatcher.get(), s->broadphase.get(),
                                                         s->solver.get(), s->config.get());
    // Gravity is part of the force set at every sub-step, not Bullet's own.
    s->world->setGravity(btVector3(0, 0, 0));
    s->pairFilter.sim = s;
    s->world->getPairCache()->setOverlapFilterCallback(&s->pairFilter);
    gContactAddedCallback = combineMaterials;
    return s;
}

void PhysSimulator::destroy(PhysSimulator* simulator) {
    if (!simulator) return;
    // Joints go before the bodies they link, and both before the world, since freeRigidBody still
    // calls into it. The solver, broadphase, dispatcher and configuration follow only when the
    // world that points to them is gone.
    SimulatorRecord* s = rec(simulator);
    while (!s->joints.empty()) s->freeJoint(s->joints.back().get());
    while (!s->bodies.empty()) s->freeRigidBody(s->bodies.back().get());
    s->removeTerrain();
    s->world.reset();
    s->solver.reset();
    s->broadphase.reset();
    s->dispatcher.reset();
    s->config.reset();
    delete s;
}

void PhysSimulator::setMaterial(int32_t index, float friction, float restitution) {
    if (index < 0 || index >= kPhysMaterialCount) return;
    SimulatorRecord* s = rec(this);
    s->friction[index] = friction;
    s->restitution[index] = restitution;
    // Existing contact points hold the old combined values. Terrain needs no call of its own, as
    // its contacts go with the body on the other side.
    for (auto& body : s->bodies) body->dropContacts();
}

bool PhysSimulator::getMaterial(int32_t index, float& friction, float& restitution) const {
    if (index < 0 || index >= kPhysMaterialCount) return false;
    friction = rec(this)->friction[index];
    restitution = rec(this)->restitution[index];
    return true;
}

PhysVec PhysSimulator::getGravity() const { return fromBt(rec(this)->gravity); }

int32_t PhysSimulator::rigidBodyCount() const { return static_cast<int32_t>(rec(this)->bodies.size()); }

int64_t PhysSimulator::subStepsRun() const { return rec(this)->stepCount; }

// Taken down from the outside in: the object refers to the shape, the shape to the index array,
// and the array to the vectors, so none may go while its user still exists.
void SimulatorRecord::removeTerrain() {
    if (terrainObject) world->removeCollisionObject(terrainObject.get());
    terrainObject.reset();
    terrainShape.reset();
    terrainArray.reset();
    terrainVertices.clear();
    terrainIndices.clear();
    terrainMaterials.clear();
}

// Replaces earlier terrain; null or empty input just removes it. The data is copied, so the caller
// may free its arrays afterwards, but the copies must stay unchanged while the shape lives,
// because Bullet reads straight from them.
void PhysSimulator::setTerrainMesh(const PhysVec* vertices, int32_t vertexCount,
                                   const PhysTerrainTriangle* triangles, int32_t triangleCount) {
    SimulatorRecord* s = rec(this);
    s->removeTerrain();
    if (!vertices || !triangles || vertexCount <= 0 || triangleCount <= 0) return;

    s->terrainVertices.assign(vertices, vertices + vertexCount);
    for (int32_t t = 0; t < triangleCount; ++t) {
        const PhysTerrainTriangle& tri = triangles[t];
        bool usable = true;
        for (int k = 0; k < 3; ++k) {
            int32_t v = tri.vertexIndices[k];
            // One bad index or vertex drops the whole triangle: with 4 vertices, the triangle (1,
            // 2, 4) is skipped. The vertex copy keeps its full length, so the indices of the other
            // triangles stay right.
            if (v < 0 || v >= vertexCount || !finite(vertices[v])) usable = false;
        }
        if (!usable) continue;
        for (int k = 0; k < 3; ++k) s->terrainIndices.push_back(tri.vertexIndices[k]);
        s->terrainMaterials.push_back(tri.material);
    }
    if (s->terrainMaterials.empty()) {
        s->removeTerrain();
        return;
    }

    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(s->terrainMaterials.size());
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s->terrainIndices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int32_t);
    mesh.m_numVertices = vertexCount;
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(s->terrainVertices.data());
    mesh.m_vertexStride = sizeof(PhysVec);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    s->terrainArray = std::make_unique<btTriangleIndexVertexArray>();
    s->terrainArray->addIndexedMesh(mesh, PHY_INTEGER);
    s->terrainShape = std::make_unique<btBvhTriangleMeshShape>(s->terrainArray.get(), true, true);
    s->terrainObject = std::make_unique<btCollisionObject>();
    s->terrainObject->setCollisionShape(s->terrainShape.get());
    s->terrainObject->setUserIndex(kTerrainObjectTag);
    s->terrainObject->setUserPointer(s);
    s->terrainObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Leaving the static group out of the mask keeps the terrain from pairing with other static
    // objects.
    s->world->addCollisionObject(s->terrainObject.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

int32_t PhysSimulator::terrainTriangleCount() const {
    return static_cast<int32_t>(rec(this)->terrainMaterials.size());
}

void SimulatorRecord::castSensors() {
    for (auto& body : bodies) {
        const btTransform& pose = body->rb->getWorldTransform();
        for (auto& sensor : body->sensors) {
            // Results are cleared first, so a sensor that hits nothing or has a zero line reads as
            // depth 0 with no body.
            sensor->depth = 0;
            sensor->normal.setZero();
            sensor->contact.setZero();
            sensor->hitBody = nullptr;
            btScalar length = sensor->line.length();
            if (length <= 0) continue;
            btVector3 from = pose * sensor->start;
            btVector3 to = pose * (sensor->start + sensor->line);
            SensorRayCallback hit(from, to, body->rb.get());
            world->rayTest(from, to, hit);
            if (!hit.hasHit()) continue;
            // Depth is the part of the line beyond the hit, not the distance to it. A line of
            // length 2 hit at fraction 0.25 gives 1.5, and a hit at the very tip gives 0.
            sensor->depth = static_cast<float>(length * (1 - hit.m_closestHitFraction));
            btVector3 n = hit.m_hitNormalWorld;
            if (n.length2() > 0) n.normalize();
            sensor->normal = n;
            sensor->contact = from.lerp(to, hit.m_closestHitFraction);
            const btCollisionObject* other = hit.m_collisionObject;
            // Terrain also yields depth, normal and contact point, but leaves hitBody null.
            if (other && other->getUserIndex() == kBodyObjectTag)
                sensor->hitBody = static_cast<BodyRecord*>(other->getUserPointer());
        }
    }
}

void SimulatorRecord::applyForces(float dt) {
    // Indexing instead of iterators lets a callback create bodies or controllers: the vectors may
    // reallocate, while the records stay where they are.
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord* body = bodies[i].get();
        btRigidBody* rb = body->rb.get();
        // A sleeping body is skipped entirely, so its controllers do not run and their timers
        // stand still until it wakes.
        if (!rb->isActive()) continue;
        btVector3 force = gravity * body->mass + body->constantForce;
        btVector3 torque = body->constantTorque;
        if (body->forceAtPoint)
            torque += (body->forcePoint - rb->getCenterOfMassPosition()).cross(body->constantForce);
        for (size_t c = 0; c < body->controllers.size(); ++c) {
            ControllerRecord* ctl = body->controllers[c].get();
            // With a dt of 0.01 and a period of 0.03, a controller runs in the first sub-step and
            // then in every third one. The timer restarts from zero, so a period of 0.025 also
            // comes out as every third.
            ctl->sinceLastRun += dt;
            // A small allowance so that a period of a whole number of sub-steps is not missed by rounding.
            bool due = !ctl->hasRun || ctl->sinceLastRun >= ctl->periodSeconds - dt * 1e-3f;
            // Between runs a controller adds nothing; its force lasts only for the sub-step in
            // which its callback ran.
            if (!due) continue;
            ctl->hasRun = true;
            ctl->sinceLastRun = 0;
            ctl->force.setZero();
            ctl->torque.setZero();
            if (ctl->handler) ctl->handler->onStep(ctl);
            force += ctl->force;
            torque += ctl->torque;
        }
        rb->applyCentralForce(force);
        rb->applyTorque(torque);
    }
    for (auto& joint : joints) joint->applyDamping(dt);
}

// The order within a sub-step matters. Shapes and bounds are refreshed first, so that the rays
// meet the bodies as they are now; sensors are cast next, so that controller callbacks read fresh
// values; forces come last, just before the step that uses them up. Zero, negative or NaN time
// does nothing.
void PhysSimulator::advance(float seconds, int32_t subSteps) {
    SimulatorRecord* s = rec(this);
    if (!(seconds > 0) || subSteps <= 0) return;
    float dt = seconds / static_cast<float>(subSteps);
    s->pairMessageShown = false;
    for (int32_t step = 0; step < subSteps; ++step) {
        // Checked in each sub-step, since a callback may have changed a geometry during the one
        // before.
        for (auto& body : s->bodies)
            if (body->shapeDirty) body->rebuildShape();
        s->world->updateAabbs();
        s->castSensors();
        s->applyForces(dt);
        s->world->stepSimulation(dt, 0);  // one fixed step of dt; it clears the forces after
        ++s->stepCount;
    }
}
