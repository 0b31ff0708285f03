#include "vehicles/pedestrian.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

#include "math/heading.h"
#include "math/transform_matrix.h"
#include "math/vector3.h"
#include "physics/physics.h"
#include "race/race_state.h"
#include "platform/frame_time.h"
#include "vehicles/car.h"

namespace {

PhysVec vec(float x, float y, float z) {
    PhysVec v;
    v.set(x, y, z);
    return v;
}

}  // namespace

const PedestrianPartSpec pedestrianPartSpecs[kPedestrianParts] = {
    {0, 0, vec(0, 0, 0), vec(0.55f, 0.7f, 0.3f), vec(0.8f, 0.2f, 0.2f)},
    {0, 0, vec(0, 0.65f, 0), vec(0.4f, 0.35f, 0.2f), vec(0.8f, 0.8f, 0.2f)},
    {0, -kHalfPi, vec(-0.65f, 0.28f, 0), vec(0.25f, 0.8f, 0.2f), vec(0.2f, 0.2f, 0.8f)},
    {0, kHalfPi, vec(0.65f, 0.28f, 0), vec(0.25f, 0.8f, 0.2f), vec(0.2f, 0.2f, 0.8f)},
    {0, 0, vec(-0.2f, -0.6f, 0), vec(0.27f, 0.7f, 0.2f), vec(0.3f, 0.7f, 0.2f)},
    {0, 0, vec(0.2f, -0.6f, 0), vec(0.27f, 0.7f, 0.2f), vec(0.3f, 0.7f, 0.2f)},
    {0, 0, vec(-0.2f, -1.3f, 0), vec(0.3f, 0.8f, 0.3f), vec(0.3f, 0.7f, 0.2f)},
    {0, 0, vec(0.2f, -1.3f, 0), vec(0.3f, 0.8f, 0.3f), vec(0.3f, 0.7f, 0.2f)},
};

const PedestrianJointSpec pedestrianJointSpecs[kPedestrianJoints] = {
    {1, 0, vec(0, 0.35f, 0), 1, 0, -0.7853982f, 0.7853982f, 1, 0, 0},
    {2, 0, vec(-0.22f, 0.28f, 0), 0, 3.1415927f, 0, 1.2566371f, 1, 1, 0.1f},
    {3, 0, vec(0.22f, 0.28f, 0), 0, 0, 0, 1.2566371f, 1, 1, 0.1f},
    {4, 0, vec(-0.2f, -0.32f, 0), 0, 2.3561945f, 0, 0.7853982f, 1, 1, 0.8f},
    {5, 0, vec(0.2f, -0.32f, 0), 0, 0.7853982f, 0, 0.7853982f, 1, 1, 0.8f},
    {6, 4, vec(-0.2f, -0.95f, 0), 1, -kHalfPi, -kHalfPi, 0, 1, 0, 0},
    {7, 5, vec(0.2f, -0.95f, 0), 1, -kHalfPi, -kHalfPi, 0, 1, 0, 0},
};

const float pedestrianCreateDamping[kPedestrianJoints] = {5.0f, 8.0f, 8.0f, 16.0f, 16.0f, 2.0f, 2.0f};
// Differs from the creation values only at the knees, 4 instead of 2.
const float pedestrianResetDamping[kPedestrianJoints] = {5.0f, 8.0f, 8.0f, 16.0f, 16.0f, 4.0f, 4.0f};

// Reserved before the game starts; nothing is built until create.
Pedestrian pedestrians[kPedestrianCount];

namespace {

constexpr float kScale = 1.1f;
constexpr int32_t kShinMaterial = 7;
constexpr int32_t kBodyMaterial = 8;
constexpr int32_t kFallenMaterial = 9;

int32_t standingMaterial(int part) { return part >= 6 ? kShinMaterial : kBodyMaterial; }

PhysMat3 turnAbout(float angle, const PhysVec& axis) {
    PhysQuat q;
    q.setAxisAngle(angle, axis);
    return q.toMat3();
}

// World point of (0, -0.4, 0) in the part's frame: the far end of an arm or a shin.
PhysVec partEnd(PhysRigidBody* body) {
    const Vector3 p = transformMatrix(body->getTransform()).transformPoint(Vector3(0, -0.4f, 0));
    return vec(p.x, p.y, p.z);
}

}  // namespace

void Pedestrian::setStandingFields() {
    gaitSeed = std::rand() % 6 + 1;
    const int32_t d = std::rand() % 6 + 1;
    standing = true;
    // Must stay above 160, since update swings the legs only beyond that; a fall sets it to 0.
    liftForce = 161;
    armLift = 15;
    turnMomentum.setZero();
    walkStrength = 19.36f;
    legSwingAxis.setZero();
    // The phases start as opposites, 9 and -9 for a seed of 2 and d of 3, and update moves them by
    // equal steps in opposite directions. Their sines therefore stay opposite, and one leg swings
    // forward while the other swings back.
    rightPhase = gaitSeed * 1.5f * d;
    leftPhase = -gaitSeed * 1.5f * d;
    swingAmplitude = 58;
    swingRate = 0.058f;
    headSpeedLimit = 900;
    turnRate = 1.8f;
    hipSpread = 1.0f;
    fallImpulse.setZero();
    walking = 1;
}

// Builds the figure around position, the torso's centre. It forgets old handles without freeing
// them, so a figure still alive in the current simulator needs release first.
void Pedestrian::create(const PhysVec& position) {
    // Handles of an earlier simulator belong to it; start from none.
    for (int k = 0; k < kPedestrianParts; k++) parts[k] = nullptr, geometries[k] = nullptr;
    for (int j = 0; j < kPedestrianJoints; j++) joints[j] = nullptr;
    setStandingFields();
    bool complete = true;
    for (int k = 0; k < kPedestrianParts && complete; k++) {
        const PedestrianPartSpec& row = pedestrianPartSpecs[k];
        PhysRigidBody* body = simulator->createRigidBody();
        parts[k] = body;
        if (!body) {
            complete = false;
            break;
        }
        body->setCollideConnected(true);
        const float mass = k == 0 ? 3.2f : 2.4f;
        PhysGeometry* geometry = body->addGeometry();
        geometries[k] = geometry;
        if (!geometry) {
            complete = false;
            break;
        }
        if (row.shape == 0) {
            const PhysVec size = PhysVec::scaled(row.size, kScale);
            geometry->setMaterial(standingMaterial(k));
            geometry->setBoxSize(size.x, size.y, size.z);
            body->updateBoundingInfo();
            body->setInertiaTensor(PhysRigidBody::boxInertiaTensor(size.x, size.y, size.z, mass));
        } else {
            body->updateBoundingInfo();
        }
        body->setMass(mass);
        body->setPosition(PhysVec::sum(position, PhysVec::scaled(row.position, kScale)));
        PhysQuat q;
        q.setAxisAngle(row.angle, vec(0, 0, 1));
        body->setRotation(q);
        body->setSleepingThreshold(1.0f);
    }

    for (int j = 0; j < kPedestrianJoints && complete; j++) {
        const PedestrianJointSpec& row = pedestrianJointSpecs[j];
        PhysJoint* joint = simulator->createJoint(parts[row.partA], parts[row.partB]);
        joints[j] = joint;
        if (!joint) {
            complete = false;
            break;
        }
        joint->setDampingFactor(pedestrianCreateDamping[j]);
        PhysTransform frame;
        // Scaled like the part positions, so that the joint lies where the boxes meet.
        frame.pos = PhysVec::sum(position, PhysVec::scaled(row.position, kScale));
        if (row.hinge) {
            // The hinge turns about the frame's y axis: the figure's sideways axis.
            frame.rot.column(0) = vec(0, 0, -1);
            frame.rot.column(1) = vec(-1, 0, 0);
            frame.rot.column(2) = vec(0, 1, 0);
        } else {
            frame.rot = turnAbout(row.frameAngle, vec(0, 0, 1));
        }
        frame.setHomogeneousWords();
        joint->setType(row.hinge ? PHYS_JOINT_HINGE : PHYS_JOINT_BALL_SOCKET);
        joint->setJointFrameWorld(frame);
        if (j == 3 || j == 4) {
            // On the torso the hips' cone is tipped a further 0.3 pi about
            // the sideways axis, after its turn about z.
            PhysQuat q1, q2;
            q1.setAxisAngle(row.frameAngle, vec(0, 0, 1));
            q2.setAxisAngle(-0.9424779f, vec(1, 0, 0));
            // Runs after setJointFrameWorld, because it replaces the torso's side of the frame
            // that call set. The inverse brings the world frame into torso space; the position is
            // unchanged, and only the direction of the cone differs from the thigh's side.
            const PhysTransform torsoInverse = parts[0]->getTransform().inverse();
            PhysTransform onTorso;
            onTorso.rot = PhysMat3::mulMat(torsoInverse.rot, PhysQuat::multiply(q2, q1).toMat3());
            onTorso.pos = torsoInverse.transformPoint(frame.pos);
            onTorso.setHomogeneousWords();
            joint->setJointFrameB(onTorso);
        }
        joint->setLowerLimit(row.lowerLimit);
        joint->setUpperLimit(row.upperLimit);
        if (row.limitOn) joint->enableLimit(true);
        if (row.twistLimitOn) {
            joint->setLowerLimit2(row.twistLimit);
            joint->enableLimit2(true);
        }
        joint->setIteration(2);
        joint->enable(true);
    }

    if (!complete) {
        // A figure with missing handles would be used unchecked by every
        // later call: give back what was made and stay uncreated.
        release();
        return;
    }
    // reset puts these back, which returns the arms to their sideways turn.
    for (int k = 0; k < kPedestrianParts; k++) restRotations[k] = parts[k]->getRotation();
}

// Undoes what a fall changed, namely fields, damping, materials and pose, while keeping the bodies
// and joints.
void Pedestrian::reset(const PhysVec& position) {
    if (!isCreated()) return;
    setStandingFields();
    for (int j = 0; j < kPedestrianJoints; j++) joints[j]->setDampingFactor(pedestrianResetDamping[j]);
    for (int k = 0; k < kPedestrianParts; k++) geometries[k]->setMaterial(standingMaterial(k));
    PhysVec zero;
    for (int k = 0; k < kPedestrianParts; k++) {
        parts[k]->setPosition(PhysVec::sum(position, pedestrianPartSpecs[k].position));
        parts[k]->setRotation(restRotations[k]);
        parts[k]->setVelocity(zero);
    }
    // The arm and foot forces act at world points: left at the old place they
    // would wrench a figure moved far away until the next update.
    anchorEndForces();
}

// Pushes the arms and shins at their far ends. The points are in world space and go stale as the
// parts move, so update calls this every time. All parts must exist.
void Pedestrian::anchorEndForces() {
    for (int k = 2; k <= 3; k++) parts[k]->setForceWithTorque(walkForce, partEnd(parts[k]));
    for (int k = 6; k <= 7; k++) parts[k]->setForceWithTorque(footForce, partEnd(parts[k]));
}

void Pedestrian::update() {
    if (!isCreated()) return;
    PhysRigidBody* torso = parts[0];
    PhysRigidBody* head = parts[1];
    // Read before the torso's momentum is overwritten below, so it shows what physics has added
    // since the last update, such as a hit.
    torsoSpin = torso->getAngularMomentum().length();

    // The standing test lets this run once per fall, so the upward kick is given a single time.
    if (torsoSpin > kPedestrianFallSpin && standing) {
        standing = false;
        headLift.setZero();
        walkForce.setZero();
        legSwingAxis.setZero();
        turnMomentum.setZero();
        footForce.setZero();
        liftForce = armLift = walkStrength = rightSwing = leftSwing = hipSpread = 0;
        for (int j = 0; j < kPedestrianJoints; j++) joints[j]->setDampingFactor(0.1f);
        for (int k = 0; k < kPedestrianParts; k++) geometries[k]->setMaterial(kFallenMaterial);
        fallImpulse.set(0, 20, 0);
    }

    if (standing) {
        headRotation = head->getRotation();
        headRotation.getColumns(headSide, headUp, facing);
        // Flattening after normalizing leaves the vector shorter when the head tilts: (0, 0.6,
        // 0.8) becomes (0, 0, 0.8), and the walking push drops from 19.36 to about 15.5.
        facing.normalize();
        facing.y = 0;

        headVelocity = head->getVelocity();
        headSpeed = headVelocity.length();

        headGroundPosition = head->getPosition();
        headGroundPosition.y = 0;
        // The player's car needs its body before a standing figure is updated.
        assert(cars[0].body);
        PhysVec car = cars[0].body->getPosition();
        car.y = 0;
        PhysVec toCar = PhysVec::difference(car, headGroundPosition);
        toCar.normalize();

        // Only the sign counts: the turn is 0.8 * 1.8 = 1.44 either way, and an exact 0 keeps the
        // previous one.
        headingError = static_cast<float>(headingDifferenceExact(toCar, facing));
        if (headingError < 0)
            turnMomentum.y = 0.8f * turnRate;
        else if (headingError > 0)
            turnMomentum.y = -0.8f * turnRate;

        headLift.set(0, liftForce, 0);

        // The torso follows the head across the ground, but stops once the
        // head is flung along faster than a walk.
        if (headSpeed * 1000 >= headSpeedLimit) {
            headVelocity.setZero();
            PhysVec zero;
            torso->setVelocity(zero);
        }
        headVelocity.y = 0;
        torso->setVelocity(headVelocity);

        walkForce.set(facing.x * walkStrength, armLift * 0.5f, facing.z * walkStrength);
        // The pull of 70 down at each shin against the head's lift of 161 stretches the figure
        // upright.
        footForce.set(0, -70, 0);

        if (liftForce > 160 && walking) {
            rightPhase -= frameTime * swingRate;
            rightSwing = std::sin(rightPhase) * swingAmplitude;
            leftPhase += frameTime * swingRate;
            leftSwing = std::sin(leftPhase) * swingAmplitude;
            // Horizontal and at right angles to facing: (0, 0, 1) gives (1, 0, 0), so the thighs
            // swing forward and back.
            legSwingAxis.set(facing.z, 0, -facing.x);
        }
    }

    // From here on a fallen figure is handled too: its zeroed values replace the forces of its
    // last standing frame.
    torso->setAngularMomentum(turnMomentum);
    head->setForce(headLift);
    anchorEndForces();
    // Pushes the thighs apart along the head's sideways axis, part 4 to -x and part 5 to +x in its
    // frame.
    parts[4]->setForce(PhysVec::scaled(headSide, -12 * hipSpread));
    parts[5]->setForce(PhysVec::scaled(headSide, 12 * hipSpread));
    parts[4]->setTorque(PhysVec::scaled(legSwingAxis, rightSwing));
    parts[5]->setTorque(PhysVec::scaled(legSwingAxis, leftSwing));
    head->applyImpulse(fallImpulse);
    parts[2]->applyImpulse(fallImpulse);
    parts[3]->applyImpulse(fallImpulse);
    fallImpulse.setZero();
}

// Also clears up a half-built figure from create, so each handle is tested. The simulator is taken
// from the first part found and must still exist. Joints go before the bodies they connect, and
// the nulled handles make a second call harmless.
void Pedestrian::release() {
    PhysSimulator* sim = nullptr;
    for (int k = 0; k < kPedestrianParts && !sim; k++)
        if (parts[k]) sim = parts[k]->simulator();
    for (int j = 0; j < kPedestrianJoints; j++) {
        if (sim && joints[j]) sim->freeJoint(joints[j]);
        joints[j] = nullptr;
    }
    for (int k = 0; k < kPedestrianParts; k++) {
        if (sim && parts[k]) sim->freeRigidBody(parts[k]);
        parts[k] = nullptr;
        geometries[k] = nullptr;
    }
}
