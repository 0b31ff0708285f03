#pragma once
// Pedestrians: figures of eight boxes and seven joints in the race's simulator
// that stand, turn toward the player's car and walk to it until a hit spins
// the torso hard enough, and then fall as ragdolls for good.
#include <cstdint>

#include "math/phys_types.h"

class PhysRigidBody;
class PhysGeometry;
class PhysJoint;

constexpr int kPedestrianParts = 8;
constexpr int kPedestrianJoints = 7;
constexpr int kPedestrianCount = 10;

// Part order: 0 torso, 1 head, 2 right arm, 3 left arm, 4 right thigh,
// 5 left thigh, 6 right shin, 7 left shin. The right side is at negative x.
struct PedestrianPartSpec {
    int32_t shape;    // 0 = box; every row is a box
    float angle;      // turn about z at creation, radians
    PhysVec position; // offset from the spawn position, world units
    PhysVec size;     // box size, world units; bodies get it x 1.1
    PhysVec colour;   // RGB 0..1; read by nothing
};
extern const PedestrianPartSpec pedestrianPartSpecs[kPedestrianParts];

// Joint order: 0 neck, 1 right shoulder, 2 left shoulder, 3 right hip,
// 4 left hip, 5 right knee, 6 left knee.
struct PedestrianJointSpec {
    int32_t partA, partB;  // bodies joined, A first
    PhysVec position;      // offset from the spawn position, world units, x 1.1 at creation
    int32_t hinge;         // nonzero: hinge, 0: ball-and-socket
    float frameAngle;      // frame turn about z of a ball joint, radians
    float lowerLimit, upperLimit;  // radians
    int32_t limitOn;
    int32_t twistLimitOn;
    float twistLimit;      // radians
};
extern const PedestrianJointSpec pedestrianJointSpecs[kPedestrianJoints];

// Joint damping factors: as created, and as reset (the knees differ).
extern const float pedestrianCreateDamping[kPedestrianJoints];
extern const float pedestrianResetDamping[kPedestrianJoints];

// Torso angular momentum above which a standing figure falls for good.
constexpr float kPedestrianFallSpin = 2.7f;

// Physics world axes throughout (y up). The figure faces along its head's z axis.
class Pedestrian {
public:
    Pedestrian() {}

    // Builds the bodies and joints in simulator around the spawn position. When
    // a pool runs out, what was made is freed again and the figure stays
    // uncreated (isCreated false). Handles held from before are dropped, not
    // freed: release a figure before creating it again in the same simulator.
    void create(const PhysVec& position);
    // Stands the figure up again at position with its parts at the table offsets.
    void reset(const PhysVec& position);
    // One control step per frame; the leg phases advance by frameTime.
    void update();
    // Each part with its model; needs the lighting program and the camera set.
    void draw();
    // Frees the joints and the bodies; call before the simulator goes.
    void release();
    bool isCreated() const { return parts[0] != nullptr; }

    PhysRigidBody* parts[kPedestrianParts] = {};
    PhysVec walkForce;           // at the ends of both arms while standing
    PhysVec headLift;            // (0, liftForce, 0) on the head while standing
    PhysVec legSwingAxis;        // horizontal, across the facing direction
    PhysVec turnMomentum;        // forced on the torso at every update
    PhysMat3 headRotation;       // copy of the head's rotation
    PhysVec headSide, headUp, facing;  // its columns; facing normalised, then y = 0
    PhysVec fallImpulse;         // given to the head and arms by the next update
    PhysMat3 restRotations[kPedestrianParts];  // rotations right after creation
    float liftForce = 0;         // 161 standing, 0 fallen
    float armLift = 0;           // 15 standing, 0 fallen
    float rightSwing = 0, rightPhase = 0;  // right thigh torque factor, its phase (radians)
    float leftSwing = 0, leftPhase = 0;
    bool standing = false;       // after create or reset until the fall
    float torsoSpin = 0;         // length of the torso's angular momentum at the last update
    float headSpeed = 0;         // length of the head's velocity, units per second
    PhysVec spawnPosition;       // where the spawn points last put the figure
    PhysVec headVelocity;        // the head's velocity, y = 0
    float walkStrength = 0;      // 19.36 standing, 0 fallen
    PhysVec headGroundPosition;  // the head's position, y = 0
    int32_t walking = 0;         // 1 after create or reset; the legs swing only while set
    float headingError = 0;      // radians, from the direction to the player's car to facing
    float swingAmplitude = 0;    // 58
    float swingRate = 0;         // 0.058 radians per frameTime unit
    float headSpeedLimit = 0;    // 900, against headSpeed x 1000
    float turnRate = 0;          // 1.8
    PhysVec footForce;           // (0, -70, 0) standing, zero fallen
    int32_t gaitSeed = 0;        // 1..6, drawn at create and reset
    float hipSpread = 0;         // 1.0 standing, 0 fallen
    PhysJoint* joints[kPedestrianJoints] = {};
    PhysGeometry* geometries[kPedestrianParts] = {};

private:
    void setStandingFields();
    // walkForce at the ends of the arms, footForce at the ends of the shins.
    void anchorEndForces();
};

// Ten figures; the spawn points use the first eight.
extern Pedestrian pedestrians[kPedestrianCount];
