#pragma once
// The game's rigid-body engine: a simulator holding box bodies, line sensors,
// per-sub-step controllers, joints and one static terrain mesh.
//
// All handles are pointers owned by their simulator; destroying the simulator
// releases everything made in it. A creation that finds its pool exhausted
// prints the engine's message ("Run out of RigidBodies. Increase
// 'rigidBodiesCount'." and the like) to stderr and returns nullptr.
//
// Units: world units, seconds, radians, kilograms. Vectors are world axes
// unless a comment says body space. A body's origin is its centre of mass.
//
// One advance (seconds, n) runs n equal sub-steps of seconds / n. Each sub-step,
// in this order:
//   1. collision pass: the bounds of every object are brought up to date;
//   2. sensors: every line sensor is cast from its body's current pose (the
//      terrain and other bodies count, its own body does not);
//   3. forces, body by body in creation order, skipping sleeping bodies:
//      force = mass x gravity + constant force, torque = constant torque
//      (+ the torque of a constant force set at a world point); then every
//      controller of the body whose period has run out, in the order added,
//      gets its force and torque zeroed, its callback's onStep runs, and what
//      it left in the controller's force and torque is added for this
//      sub-step only; joint damping torques are added last;
//   4. the solver step: contacts and joints are solved and the bodies move
//      (semi-implicit Euler, one fixed step of seconds / n);
//   5. every body's force and torque accumulators are cleared.
// Nothing in an advance depends on wall-clock time: the same calls give the
// same motion.
#include "math/phys_types.h"

class PhysSimulator;
class PhysRigidBody;
class PhysGeometry;
class PhysSensor;
class PhysController;
class PhysJoint;

// Called by the simulator for a controller whose period has run out. Its one
// virtual operation is onStep; it is never deleted through this class.
class ForceCallback {
public:
    virtual void onStep(PhysController* controller) { (void)controller; }

protected:
    ~ForceCallback() = default;
};

// Joint types; the numbers are the ones the game passes.
enum PhysJointType : int32_t {
    PHYS_JOINT_BALL_SOCKET = 0,  // swing cone about the frame's x axis, twist about it
    PHYS_JOINT_HINGE = 2,        // turns about the frame's y axis (column 1)
};

// Number of entries of the material table; indices outside 0..count-1 read material 0.
constexpr int32_t kPhysMaterialCount = 256;

// Handles are opaque: the engine's records derive from these classes, so
// they cannot be made, copied or deleted by the game.
class PhysSimulator {
public:
    // Pool capacities as given (a negative count is an empty pool); gravity in
    // world units per second squared. Every material starts at friction 0.5,
    // restitution 0.
    static PhysSimulator* create(const PhysPoolSizes& sizes, const PhysVec& gravity);
    // Releases every body, geometry, sensor, controller, joint and the terrain.
    static void destroy(PhysSimulator* simulator);

    // Friction >= 0 and restitution 0..1 of one material; contacts combine the
    // two materials by product, and a change reaches touching bodies at the
    // next sub-step. Out-of-range indices are ignored.
    void setMaterial(int32_t index, float friction, float restitution);
    bool getMaterial(int32_t index, float& friction, float& restitution) const;

    PhysVec getGravity() const;

    PhysRigidBody* createRigidBody();          // nullptr when rigidBodiesCount is used up
    void freeRigidBody(PhysRigidBody* body);   // also frees its geometries, sensors, controllers and joints
    PhysJoint* createJoint(PhysRigidBody* bodyA, PhysRigidBody* bodyB);  // nullptr when constraintsCount is used up
    void freeJoint(PhysJoint* joint);

    // The one static terrain; replaces any earlier one. The arrays are copied,
    // so the caller may free them at once. Triangles whose vertex indices fall
    // outside the vertex array are left out; counts <= 0 give no terrain.
    // Materials come from each triangle's material field.
    void setTerrainMesh(const PhysVec* vertices, int32_t vertexCount,
                        const PhysTerrainTriangle* triangles, int32_t triangleCount);
    int32_t terrainTriangleCount() const;  // triangles kept by the last setTerrainMesh

    // Advances by seconds in subSteps equal sub-steps (see the order above).
    // Does nothing for seconds <= 0 or subSteps <= 0.
    void advance(float seconds, int32_t subSteps);

    int32_t rigidBodyCount() const;  // live bodies
    int64_t subStepsRun() const;     // sub-steps made since creation

protected:
    PhysSimulator() = default;
    ~PhysSimulator() = default;
    PhysSimulator(const PhysSimulator&) = delete;
    PhysSimulator& operator=(const PhysSimulator&) = delete;
};

class PhysRigidBody {
public:
    PhysSimulator* simulator() const;

    // 1: bodies joined by a joint collide with each other (both must have it),
    // through soft contacts that let parts overlapping at their joint settle;
    // 0 (the default): they pass through one another.
    void setCollideConnected(bool collide);
    bool getCollideConnected() const;

    // A new geometry is a unit box (1 x 1 x 1) at the body's origin, material 0.
    PhysGeometry* addGeometry();              // nullptr when geometriesCount is used up
    void removeGeometry(PhysGeometry* geometry);
    int32_t geometryCount() const;
    // Rebuilds the body's collision shape from its geometries; the step also
    // does it for a body whose geometries changed.
    void updateBoundingInfo();

    PhysSensor* addSensor();                  // nullptr when sensorsCount is used up
    // Visits the sensors in the order they were added.
    void beginIterateSensor();
    PhysSensor* getNextSensor();              // nullptr after the last
    int32_t sensorCount() const;

    // Period in seconds: the controller runs at its first sub-step and then
    // whenever that much time has passed since its last run; 0 runs it at
    // every sub-step. The callback must not create or free anything.
    PhysController* addController(ForceCallback* callback, float period);  // nullptr when controllersCount is used up
    int32_t controllerCount() const;

    // Mass > 0 (others are ignored); a new body has mass 1 and inertia (1, 1, 1).
    void setMass(float mass);
    float getMass() const;
    // Principal moments about the body's own axes (a diagonal tensor); each > 0.
    void setInertiaTensor(const PhysVec& diagonal);
    PhysVec getInertiaTensor() const;

    void setUserData(void* data);
    void* getUserData() const;

    void setPosition(const PhysVec& position);
    PhysVec getPosition() const;
    void setRotation(const PhysMat3& rotation);  // columns = body axes in world space
    void setRotation(const PhysQuat& rotation);  // unit quaternion
    PhysMat3 getRotation() const;
    PhysQuat getRotationQuat() const;
    void setTransform(const PhysTransform& transform);
    PhysTransform getTransform() const;          // fourth words: 0 in the columns, 1 in pos

    void setVelocity(const PhysVec& velocity);   // of the centre
    PhysVec getVelocity() const;
    // Angular momentum L = I_world w; setting it sets w = I_world^-1 L.
    void setAngularMomentum(const PhysVec& momentum);
    PhysVec getAngularMomentum() const;
    PhysVec getAngularVelocity() const;
    // Velocity of the body point at offset r (world axes) from the centre: V + W x r.
    PhysVec getVelocityAtPoint(const PhysVec& offset) const;

    // Below this speed (linear and angular) for a while the body sleeps. A body
    // never given a threshold never sleeps. Setting a pose, velocity,
    // momentum or impulse wakes the body.
    void setSleepingThreshold(float threshold);
    float getSleepingThreshold() const;
    bool isAwake() const;

    // Constant force, force at a world point and torque stay in force until set
    // again; a changed one wakes the body.
    void setForce(const PhysVec& force);                               // through the centre
    void setForceWithTorque(const PhysVec& force, const PhysVec& worldPoint);
    void setTorque(const PhysVec& torque);
    // Changes the velocity at once.
    void applyImpulse(const PhysVec& impulse);                         // through the centre

    // Box inertia as the game defines it: a diagonal whose three elements are all
    // 2 x s x s x mass / 3, s being the largest of the three sizes.
    static PhysVec boxInertiaTensor(const PhysVec& size, float mass);
    static PhysVec boxInertiaTensor(float sizeX, float sizeY, float sizeZ, float mass);

protected:
    PhysRigidBody() = default;
    ~PhysRigidBody() = default;
    PhysRigidBody(const PhysRigidBody&) = delete;
    PhysRigidBody& operator=(const PhysRigidBody&) = delete;
};

class PhysGeometry {
public:
    PhysRigidBody* body() const;
    // Full side lengths along the geometry's x, y and z; each > 0.
    void setBoxSize(const PhysVec& size);
    void setBoxSize(float sizeX, float sizeY, float sizeZ);
    PhysVec getBoxSize() const;
    // Placement relative to the body.
    void setTransform(const PhysTransform& transform);
    PhysTransform getTransform() const;
    void setMaterial(int32_t index);  // acts on the geometry's contacts from the next sub-step
    int32_t getMaterial() const;

protected:
    PhysGeometry() = default;
    ~PhysGeometry() = default;
    PhysGeometry(const PhysGeometry&) = delete;
    PhysGeometry& operator=(const PhysGeometry&) = delete;
};

class PhysSensor {
public:
    PhysRigidBody* body() const;
    // Start point and line vector in body space; the line runs from start to start + line.
    void setLineSensor(const PhysVec& start, const PhysVec& line);
    PhysVec getLineStart() const;       // body space
    PhysVec getLineUnitVector() const;  // body space, unit length (zero for a zero line)
    // Results of the last cast (step 2 of the sub-step). Depth is how far the
    // hit lies inside the line, measured back from its end: line length x
    // (1 - hit fraction), 0 when nothing is hit. The normal is the hit
    // surface's unit normal on the side the line comes from; the contact
    // point is where the line meets it. Without a hit both are zero.
    float getDetectedDepth() const;
    PhysVec getDetectedNormal() const;
    PhysVec getDetectedContactPoint() const;
    PhysRigidBody* getDetectedBody() const;  // the body hit, nullptr for the terrain or no hit

protected:
    PhysSensor() = default;
    ~PhysSensor() = default;
    PhysSensor(const PhysSensor&) = delete;
    PhysSensor& operator=(const PhysSensor&) = delete;
};

class PhysController {
public:
    PhysRigidBody* body() const;
    ForceCallback* callback() const;
    float period() const;
    // Force and torque added to the body in the current sub-step; zeroed
    // before each onStep.
    void setControllerForce(const PhysVec& force);
    void setControllerTorque(const PhysVec& torque);
    PhysVec getControllerForce() const;
    PhysVec getControllerTorque() const;

protected:
    PhysController() = default;
    ~PhysController() = default;
    PhysController(const PhysController&) = delete;
    PhysController& operator=(const PhysController&) = delete;
};

// A joint is made between two bodies, then set up and enabled; settings made
// after enabling act at once. Angles in radians.
class PhysJoint {
public:
    PhysRigidBody* bodyA() const;
    PhysRigidBody* bodyB() const;
    void setType(int32_t type);  // PHYS_JOINT_BALL_SOCKET or PHYS_JOINT_HINGE; others ignored
    int32_t getType() const;
    // The frame given in world space; the engine keeps it in each body's space
    // from the bodies' current poses.
    void setJointFrameWorld(const PhysTransform& frame);
    // Replaces the frame as seen from the second body (its body space).
    void setJointFrameB(const PhysTransform& frame);
    PhysTransform getJointFrameA() const;  // body space of the first body
    PhysTransform getJointFrameB() const;  // body space of the second body
    // Hinge: the angle of the first body relative to the second about the
    // hinge axis, 0 where the frames meet. Ball: the swing cone's half-angle
    // is the larger magnitude of the two.
    void setLowerLimit(float angle);
    void setUpperLimit(float angle);
    void enableLimit(bool enable);
    // Ball joints: twist about the cone's axis stays within +-angle.
    void setLowerLimit2(float angle);
    void enableLimit2(bool enable);
    // Torque of damping factor x relative angular velocity, resisting the turn.
    void setDampingFactor(float factor);
    float getDampingFactor() const;
    void setIteration(int32_t iterations);  // solver iterations, >= 1
    void enable(bool enable);
    bool isEnabled() const;
    // Angle of the first body relative to the second about the hinge axis,
    // 0 where the frames meet (hinges only; 0 for a ball joint).
    float getHingeAngle() const;

protected:
    PhysJoint() = default;
    ~PhysJoint() = default;
    PhysJoint(const PhysJoint&) = delete;
    PhysJoint& operator=(const PhysJoint&) = delete;
};
