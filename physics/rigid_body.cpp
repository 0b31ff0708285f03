// Rigid bodies with their box geometries, line sensors and controllers.
#include "physics/physics_records.h"

#include <algorithm>
#include <cmath>

namespace {

// The casts are unchecked; they hold because createRigidBody, addGeometry, addSensor and
// addController allocate these record types behind the handles they return.
BodyRecord* rec(PhysRigidBody* b) { return static_cast<BodyRecord*>(b); }
const BodyRecord* rec(const PhysRigidBody* b) { return static_cast<const BodyRecord*>(b); }
GeometryRecord* rec(PhysGeometry* g) { return static_cast<GeometryRecord*>(g); }
const GeometryRecord* rec(const PhysGeometry* g) { return static_cast<const GeometryRecord*>(g); }
SensorRecord* rec(PhysSensor* s) { return static_cast<SensorRecord*>(s); }
const SensorRecord* rec(const PhysSensor* s) { return static_cast<const SensorRecord*>(s); }
ControllerRecord* rec(PhysController* c) { return static_cast<ControllerRecord*>(c); }
const ControllerRecord* rec(const PhysController* c) { return static_cast<const ControllerRecord*>(c); }

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

}  // namespace

// PhysMat3 keeps columns, while the btMatrix3x3 constructor takes its values row by row, so the
// first three arguments gather the x of each column. Passing the columns straight through would
// transpose the matrix and turn rotations the other way.
btMatrix3x3 toBt(const PhysMat3& m) {
    const PhysVec& c0 = m.columns[0];
    const PhysVec& c1 = m.columns[1];
    const PhysVec& c2 = m.columns[2];
    return btMatrix3x3(c0.x, c1.x, c2.x, c0.y, c1.y, c2.y, c0.z, c1.z, c2.z);
}

PhysMat3 fromBt(const btMatrix3x3& m) {
    PhysMat3 r;
    for (int c = 0; c < 3; ++c) r.columns[c] = fromBt(m.getColumn(c));
    return r;
}

btTransform toBt(const PhysTransform& t) { return btTransform(toBt(t.rot), toBt(t.pos)); }

PhysTransform fromBt(const btTransform& t) {
    PhysTransform r;
    r.rot = fromBt(t.getBasis());
    r.pos = fromBt(t.getOrigin());
    r.setHomogeneousWords();
    return r;
}

// ---- simulator: body and joint pools ----

PhysRigidBody* PhysSimulator::createRigidBody() {
    auto* s = static_cast<SimulatorRecord*>(this);
    // The limit is tested before anything is allocated, so a refused call leaves the pools
    // untouched. With rigidBodiesCount at 8 the ninth live body yields null, until freeing one
    // makes room.
    if (static_cast<int32_t>(s->bodies.size()) >= s->sizes.rigidBodiesCount) {
        reportPoolExhausted("RigidBodies", "rigidBodiesCount");
        return nullptr;
    }
    auto body = std::make_unique<BodyRecord>();
    body->sim = s;
    // rebuildShape refills this same compound rather than making a new one, so the shape pointer
    // given to Bullet below stays valid as geometries change.
    body->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body->mass, nullptr, body->compound.get(), body->inertia);
    body->rb = std::make_unique<btRigidBody>(info);
    // Tag and pointer lead from a Bullet object back to its record; contact handling and
    // castSensors test the tag before they cast the pointer.
    body->rb->setUserIndex(kBodyObjectTag);
    body->rb->setUserPointer(body.get());
    // Bullet runs the contact-added callback only if one of the two objects carries this flag.
    // Without it, two touching bodies would not get friction and restitution from the material
    // tables.
    body->rb->setCollisionFlags(body->rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body->rb->forceActivationState(DISABLE_DEACTIVATION);
    s->world->addRigidBody(body->rb.get());
    body->shapeDirty = false;
    BodyRecord* handle = body.get();
    s->bodies.push_back(std::move(body));
    return handle;
}

void PhysSimulator::freeRigidBody(PhysRigidBody* handle) {
    if (!handle) return;
    auto* s = static_cast<SimulatorRecord*>(this);
    BodyRecord* body = rec(handle);
    // Joints go first, while both of their bodies still exist. Walking from the back keeps the
    // indices still to be visited correct while freeJoint shortens the list.
    for (size_t j = s->joints.size(); j-- > 0;) {
        JointRecord* joint = s->joints[j].get();
        if (joint->a == body || joint->b == body) freeJoint(joint);
    }
    auto it = std::find_if(s->bodies.begin(), s->bodies.end(),
                           [body](const std::unique_ptr<BodyRecord>& b) { return b.get() == body; });
    if (it == s->bodies.end()) return;
    s->world->removeRigidBody(body->rb.get());
    // The counters span the whole simulator, so the parts that die with this body are given back
    // here, while the body can still be asked for their number.
    s->geometriesUsed -= static_cast<int32_t>(body->geometries.size());
    s->sensorsUsed -= static_cast<int32_t>(body->sensors.size());
    s->controllersUsed -= static_cast<int32_t>(body->controllers.size());
    s->bodies.erase(it);
}

// ---- body ----

void BodyRecord::rebuildShape() {
    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    // The compound holds plain pointers to the boxes, so it has to be empty before the old boxes
    // are replaced here. Sizes are stored as full edge lengths, and Bullet wants half of them.
    for (auto& g : geometries) {
        btVector3 half = g->size * btScalar(0.5);
        g->box = std::make_unique<btBoxShape>(half);
        // Bullet keeps the margin inside the box; thin boxes need a thinner one.
        btScalar smallest = std::min(half.x(), std::min(half.y(), half.z()));
        // For a slab of 1 x 0.1 x 1 the smallest half side is 0.05, which gives a margin of 0.01.
        // Once the thinnest edge reaches 0.4, the cap of 0.04 applies.
        g->box->setMargin(std::min(btScalar(0.04), smallest * btScalar(0.2)));
        g->box->setUserIndex(g->material);
        compound->addChildShape(g->local, g->box.get());
    }
    // Adding children only widens the compound's local bounds, so they are computed afresh; the
    // world bounds on the next line are derived from them.
    compound->recalculateLocalAabb();
    sim->world->updateSingleAabb(rb.get());
    shapeDirty = false;
}

// Bullet stores the combined friction and restitution in a contact point when the point is
// created. Clearing the cached contacts forces new points, for which combineMaterials runs again
// with the current values.
void BodyRecord::dropContacts() {
    btBroadphaseProxy* proxy = rb->getBroadphaseHandle();
    if (proxy) sim->world->getPairCache()->cleanProxyFromPairs(proxy, sim->dispatcher.get());
}

void BodyRecord::wake() {
    if (sleepingThreshold >= 0) rb->activate(true);
}

// Brings the diagonal body-space tensor D into world axes as R * D * R transposed; scaled
// multiplies the columns of R by the diagonal, which is the R * D part. The inverse takes 1 / D
// and relies on nonzero entries, which setInertiaTensor enforces.
btMatrix3x3 BodyRecord::worldInertia(bool inverse) const {
    const btMatrix3x3& r = rb->getWorldTransform().getBasis();
    btVector3 d = inverse ? btVector3(1 / inertia.x(), 1 / inertia.y(), 1 / inertia.z()) : inertia;
    return r.scaled(d) * r.transpose();
}

PhysSimulator* PhysRigidBody::simulator() const { return rec(this)->sim; }

void PhysRigidBody::setCollideConnected(bool collide) {
    BodyRecord* b = rec(this);
    b->collideConnected = collide;
    for (auto& joint : b->sim->joints)
        if (joint->a == b || joint->b == b) joint->rebuild();
}

bool PhysRigidBody::getCollideConnected() const { return rec(this)->collideConnected; }

// The new box enters the compound only when rebuildShape runs, at the next sub-step or through
// updateBoundingInfo, so its size, pose and material can be set first and cost a single rebuild.
PhysGeometry* PhysRigidBody::addGeometry() {
    BodyRecord* b = rec(this);
    if (b->sim->geometriesUsed >= b->sim->sizes.geometriesCount) {
        reportPoolExhausted("Geometries", "geometriesCount");
        return nullptr;
    }
    auto g = std::make_unique<GeometryRecord>();
    g->owner = b;
    GeometryRecord* handle = g.get();
    b->geometries.push_back(std::move(g));
    ++b->sim->geometriesUsed;
    b->shapeDirty = true;
    return handle;
}

// A geometry that is not on this body is ignored. Otherwise the shape is rebuilt at once instead
// of through shapeDirty, because the compound has already been emptied, and the handle is dead
// afterwards.
void PhysRigidBody::removeGeometry(PhysGeometry* geometry) {
    BodyRecord* b = rec(this);
    auto it = std::find_if(b->geometries.begin(), b->geometries.end(),
                           [geometry](const std::unique_ptr<GeometryRecord>& g) { return g.get() == geometry; });
    if (it == b->geometries.end()) return;
    // The compound must let go of the box before the box goes.
    while (b->compound->getNumChildShapes() > 0)
        b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    b->geometries.erase(it);
    --b->sim->geometriesUsed;
    b->rebuildShape();
}

int32_t PhysRigidBody::geometryCount() const { return static_cast<int32_t>(rec(this)->geometries.size()); }

void PhysRigidBody::updateBoundingInfo() { rec(this)->rebuildShape(); }

PhysSensor* PhysRigidBody::addSensor() {
    BodyRecord* b = rec(this);
    if (b->sim->sensorsUsed >= b->sim->sizes.sensorsCount) {
        reportPoolExhausted("Sensors", "sensorsCount");
        return nullptr;
    }
    auto s = std::make_unique<SensorRecord>();
    s->owner = b;
    SensorRecord* handle = s.get();
    b->sensors.push_back(std::move(s));
    ++b->sim->sensorsUsed;
    return handle;
}

// There is one cursor per body, so nested walks over the same body's sensors disturb each other.
void PhysRigidBody::beginIterateSensor() { rec(this)->sensorCursor = 0; }

PhysSensor* PhysRigidBody::getNextSensor() {
    BodyRecord* b = rec(this);
    if (b->sensorCursor >= b->sensors.size()) return nullptr;
    return b->sensors[b->sensorCursor++].get();
}

int32_t PhysRigidBody::sensorCount() const { return static_cast<int32_t>(rec(this)->sensors.size()); }

PhysController* PhysRigidBody::addController(ForceCallback* callback, float period) {
    BodyRecord* b = rec(this);
    if (b->sim->controllersUsed >= b->sim->sizes.controllersCount) {
        reportPoolExhausted("Controllers", "controllersCount");
        return nullptr;
    }
    auto c = std::make_unique<ControllerRecord>();
    c->owner = b;
    c->handler = callback;
    // Zero, negative, NaN and infinite periods become 0, which applyForces treats as due in every
    // sub-step.
    c->periodSeconds = (period > 0 && std::isfinite(period)) ? period : 0;
    ControllerRecord* handle = c.get();
    b->controllers.push_back(std::move(c));
    ++b->sim->controllersUsed;
    return handle;
}

int32_t PhysRigidBody::controllerCount() const { return static_cast<int32_t>(rec(this)->controllers.size()); }

void PhysRigidBody::setMass(float mass) {
    BodyRecord* b = rec(this);
    // Written as a negated comparison so that NaN is refused too; the old mass then stays.
    if (!(mass > 0) || !std::isfinite(mass)) return;
    b->mass = mass;
    b->rb->setMassProps(b->mass, b->inertia);
    b->rb->updateInertiaTensor();
}

float PhysRigidBody::getMass() const { return rec(this)->mass; }

// The diagonal is in body axes and independent of the mass: setMass does not rescale it, so a
// caller that changes the mass sets a new tensor if it wants one.
void PhysRigidBody::setInertiaTensor(const PhysVec& diagonal) {
    BodyRecord* b = rec(this);
    btVector3 d = toBt(diagonal);
    if (!(d.x() > 0 && d.y() > 0 && d.z() > 0) || !finite(d)) return;
    b->inertia = d;
    b->rb->setMassProps(b->mass, b->inertia);
    b->rb->updateInertiaTensor();
}

PhysVec PhysRigidBody::getInertiaTensor() const { return fromBt(rec(this)->inertia); }

void PhysRigidBody::setUserData(void* data) { rec(this)->userData = data; }
void* PhysRigidBody::getUserData() const { return rec(this)->userData; }

// Rotation and velocities stay as they are. The wake lets a resting body react to its new place,
// for instance by falling.
void PhysRigidBody::setPosition(const PhysVec& position) {
    BodyRecord* b = rec(this);
    btTransform t = b->rb->getWorldTransform();
    t.setOrigin(toBt(position));
    b->rb->setCenterOfMassTransform(t);
    b->wake();
}

PhysVec PhysRigidBody::getPosition() const { return fromBt(rec(this)->rb->getWorldTransform().getOrigin()); }

void PhysRigidBody::setRotation(const PhysMat3& rotation) {
    BodyRecord* b = rec(this);
    btTransform t = b->rb->getWorldTransform();
    t.setBasis(toBt(rotation));
    b->rb->setCenterOfMassTransform(t);
    b->wake();
}

void PhysRigidBody::setRotation(const PhysQuat& rotation) { setRotation(rotation.toMat3()); }

PhysMat3 PhysRigidBody::getRotation() const { return fromBt(rec(this)->rb->getWorldTransform().getBasis()); }

PhysQuat PhysRigidBody::getRotationQuat() const {
    btQuaternion q = rec(this)->rb->getWorldTransform().getRotation();
    PhysQuat r;
    r.set(q.x(), q.y(), q.z(), q.w());
    return r;
}

void PhysRigidBody::setTransform(const PhysTransform& transform) {
    BodyRecord* b = rec(this);
    b->rb->setCenterOfMassTransform(toBt(transform));
    b->wake();
}

PhysTransform PhysRigidBody::getTransform() const { return fromBt(rec(this)->rb->getWorldTransform()); }

void PhysRigidBody::setVelocity(const PhysVec& velocity) {
    BodyRecord* b = rec(this);
    b->rb->setLinearVelocity(toBt(velocity));
    b->wake();
}

PhysVec PhysRigidBody::getVelocity() const { return fromBt(rec(this)->rb->getLinearVelocity()); }

// Bullet stores angular velocity, so the momentum is converted with the rotation and inertia of
// this moment; set those first. With no rotation and a tensor of (2, 2, 2), a momentum of (0, 6,
// 0) becomes a velocity of (0, 3, 0).
void PhysRigidBody::setAngularMomentum(const PhysVec& momentum) {
    BodyRecord* b = rec(this);
    b->rb->setAngularVelocity(b->worldInertia(true) * toBt(momentum));
    b->wake();
}

PhysVec PhysRigidBody::getAngularMomentum() const {
    const BodyRecord* b = rec(this);
    return fromBt(b->worldInertia(false) * b->rb->getAngularVelocity());
}

PhysVec PhysRigidBody::getAngularVelocity() const { return fromBt(rec(this)->rb->getAngularVelocity()); }

// The offset runs from the centre of mass along world axes, whatever the name of Bullet's method
// suggests. A body spinning at (0, 0, 2) without linear velocity gives (0, 2, 0) for the offset
// (1, 0, 0).
PhysVec PhysRigidBody::getVelocityAtPoint(const PhysVec& offset) const {
    return fromBt(rec(this)->rb->getVelocityInLocalPoint(toBt(offset)));
}

void PhysRigidBody::setSleepingThreshold(float threshold) {
    BodyRecord* b = rec(this);
    if (!(threshold >= 0) || !std::isfinite(threshold)) return;
    b->sleepingThreshold = threshold;
    b->rb->setSleepingThresholds(threshold, threshold);
    // The state must be forced, because Bullet's ordinary state change does not leave the
    // DISABLE_DEACTIVATION that createRigidBody sets. Until this call the body never falls asleep.
    b->rb->forceActivationState(ACTIVE_TAG);
    b->rb->setDeactivationTime(0);
}

float PhysRigidBody::getSleepingThreshold() const { return rec(this)->sleepingThreshold; }

bool PhysRigidBody::isAwake() const { return rec(this)->rb->isActive(); }

// A sleeping body given a new push wakes, or the push would wait for a collision.
void PhysRigidBody::setForce(const PhysVec& force) {
    BodyRecord* b = rec(this);
    btVector3 f = toBt(force);
    // Only a changed force wakes the body; otherwise a caller that repeats the same force each
    // frame would keep a resting body awake for ever.
    if (f != b->constantForce || b->forceAtPoint) b->wake();
    b->constantForce = f;
    b->forceAtPoint = false;
}

// The force acts until it is replaced. Its point is fixed in the world, not on the body:
// applyForces takes the lever arm from the present centre of mass at each sub-step.
void PhysRigidBody::setForceWithTorque(const PhysVec& force, const PhysVec& worldPoint) {
    BodyRecord* b = rec(this);
    btVector3 f = toBt(force), p = toBt(worldPoint);
    if (f != b->constantForce || p != b->forcePoint || !b->forceAtPoint) b->wake();
    b->constantForce = f;
    b->forcePoint = p;
    b->forceAtPoint = true;
}

void PhysRigidBody::setTorque(const PhysVec& torque) {
    BodyRecord* b = rec(this);
    btVector3 t = toBt(torque);
    if (t != b->constantTorque) b->wake();
    b->constantTorque = t;
}

void PhysRigidBody::applyImpulse(const PhysVec& impulse) {
    BodyRecord* b = rec(this);
    b->rb->applyCentralImpulse(toBt(impulse));
    b->wake();
}

PhysVec PhysRigidBody::boxInertiaTensor(const PhysVec& size, float mass) {
    return boxInertiaTensor(size.x, size.y, size.z, mass);
}

// The longest edge is used for all three axes, so the order of the sizes does not matter. A 1 x 2
// x 3 box of mass 2 gives 2 * 9 * 2 / 3 = 12 on each axis.
PhysVec PhysRigidBody::boxInertiaTensor(float sizeX, float sizeY, float sizeZ, float mass) {
    float s = std::max(sizeX, std::max(sizeY, sizeZ));
    float i = 2.0f * s * s * mass / 3.0f;
    PhysVec r;
    r.set(i, i, i);
    return r;
}

// ---- geometry ----

PhysRigidBody* PhysGeometry::body() const { return rec(this)->owner; }

void PhysGeometry::setBoxSize(const PhysVec& size) { setBoxSize(size.x, size.y, size.z); }

void PhysGeometry::setBoxSize(float sizeX, float sizeY, float sizeZ) {
    GeometryRecord* g = rec(this);
    btVector3 size(sizeX, sizeY, sizeZ);
    if (!(sizeX > 0 && sizeY > 0 && sizeZ > 0) || !finite(size)) return;
    g->size = size;
    g->owner->shapeDirty = true;
}

PhysVec PhysGeometry::getBoxSize() const { return fromBt(rec(this)->size); }

void PhysGeometry::setTransform(const PhysTransform& transform) {
    GeometryRecord* g = rec(this);
    g->local = toBt(transform);
    g->owner->shapeDirty = true;
}

PhysTransform PhysGeometry::getTransform() const { return fromBt(rec(this)->local); }

// No rebuild is needed: a box already built gets the index directly, and one not yet built takes
// it from the record in rebuildShape.
void PhysGeometry::setMaterial(int32_t index) {
    GeometryRecord* g = rec(this);
    g->material = index;
    if (g->box) g->box->setUserIndex(index);
    g->owner->dropContacts();
}

int32_t PhysGeometry::getMaterial() const { return rec(this)->material; }

// ---- sensor ----

PhysRigidBody* PhysSensor::body() const { return rec(this)->owner; }

// Both vectors are in body space, and the length of line is the sensor's reach. A zero line turns
// the sensor off, since castSensors skips it.
void PhysSensor::setLineSensor(const PhysVec& start, const PhysVec& line) {
    SensorRecord* s = rec(this);
    s->start = toBt(start);
    s->line = toBt(line);
}

PhysVec PhysSensor::getLineStart() const { return fromBt(rec(this)->start); }

PhysVec PhysSensor::getLineUnitVector() const {
    btVector3 line = rec(this)->line;
    btScalar length = line.length();
    return fromBt(length > 0 ? line / length : btVector3(0, 0, 0));
}

// The detected values come from the castSensors run of the latest sub-step, which happens before
// that sub-step moves the bodies.
float PhysSensor::getDetectedDepth() const { return rec(this)->depth; }
PhysVec PhysSensor::getDetectedNormal() const { return fromBt(rec(this)->normal); }
PhysVec PhysSensor::getDetectedContactPoint() const { return fromBt(rec(this)->contact); }
PhysRigidBody* PhysSensor::getDetectedBody() const { return rec(this)->hitBody; }

// ---- controller ----

PhysRigidBody* PhysController::body() const { return rec(this)->owner; }
ForceCallback* PhysController::callback() const { return rec(this)->handler; }
float PhysController::period() const { return rec(this)->periodSeconds; }
// Force and torque count only when set inside onStep: applyForces zeroes them just before the
// callback and adds them up just after, so values set at another time are lost.
void PhysController::setControllerForce(const PhysVec& force) { rec(this)->force = toBt(force); }
void PhysController::setControllerTorque(const PhysVec& torque) { rec(this)->torque = toBt(torque); }
PhysVec PhysController::getControllerForce() const { return fromBt(rec(this)->force); }
PhysVec PhysController::getControllerTorque() const { return fromBt(rec(this)->torque); }
