// Ball-and-socket and hinge joints on Bullet's cone-twist and hinge constraints.
#include "physics/physics_records.h"

#include <algorithm>
#include <cmath>

namespace {

JointRecord* rec(PhysJoint* j) { return static_cast<JointRecord*>(j); }
const JointRecord* rec(const PhysJoint* j) { return static_cast<const JointRecord*>(j); }

// Our hinge turns about the frame's y axis, Bullet's about its z axis: the
// cyclic reordering (z, x, y) of the columns keeps the frame right-handed.
btTransform hingeFrame(const btTransform& frame) {
    const btMatrix3x3& m = frame.getBasis();
    btVector3 x = m.getColumn(0), y = m.getColumn(1), z = m.getColumn(2);
    // The constructor takes rows, so each row here gathers one component of z, x and y. An
    // identity frame gives rows (0,1,0), (0,0,1), (1,0,0): the old y axis is now column 2,
    // Bullet's hinge axis.
    btMatrix3x3 r(z.x(), x.x(), y.x(), z.y(), x.y(), y.y(), z.z(), x.z(), y.z());
    return btTransform(r, frame.getOrigin());
}

}  // namespace

// The new joint is disabled and has no Bullet constraint until enable calls rebuild. The simulator
// owns the record; both bodies keep plain pointers to it, which freeJoint must take out again.
PhysJoint* PhysSimulator::createJoint(PhysRigidBody* bodyA, PhysRigidBody* bodyB) {
    auto* s = static_cast<SimulatorRecord*>(this);
    if (!bodyA || !bodyB || bodyA == bodyB) return nullptr;
    // Counts live joints, so freeing one makes room again; a negative count refuses the first
    // joint too.
    if (static_cast<int32_t>(s->joints.size()) >= s->sizes.constraintsCount) {
        reportPoolExhausted("Constraints", "constraintsCount");
        return nullptr;
    }
    auto j = std::make_unique<JointRecord>();
    j->sim = s;
    j->a = static_cast<BodyRecord*>(bodyA);
    j->b = static_cast<BodyRecord*>(bodyB);
    JointRecord* handle = j.get();
    handle->a->joints.push_back(handle);
    handle->b->joints.push_back(handle);
    s->joints.push_back(std::move(j));
    return handle;
}

void PhysSimulator::freeJoint(PhysJoint* handle) {
    if (!handle) return;
    auto* s = static_cast<SimulatorRecord*>(this);
    // Compares addresses without reading through the handle, so a joint of another simulator is
    // ignored.
    auto it = std::find_if(s->joints.begin(), s->joints.end(),
                           [handle](const std::unique_ptr<JointRecord>& j) { return j.get() == handle; });
    if (it == s->joints.end()) return;
    JointRecord* j = it->get();
    // The constraint leaves the world and the bodies drop their pointers before the erase below
    // destroys the record.
    j->detach();
    for (BodyRecord* body : {j->a, j->b}) {
        auto& list = body->joints;
        list.erase(std::remove(list.begin(), list.end(), j), list.end());
    }
    s->joints.erase(it);
}

void JointRecord::detach() {
    // Bullet's world holds a plain pointer to the constraint, so it must be removed before reset
    // deletes it. Without a constraint this does nothing, so repeated calls are harmless.
    if (constraint) sim->world->removeConstraint(constraint.get());
    constraint.reset();
}

// Setters for type, frames and limits store their value and come here, so a live joint is remade
// whole rather than patched. For a disabled joint this just removes the constraint and keeps the
// settings for the next enable.
void JointRecord::rebuild() {
    detach();
    if (!enabled) return;
    btRigidBody& ra = *a->rb;
    btRigidBody& rbB = *b->rb;
    if (type == PHYS_JOINT_HINGE) {
        auto hinge = std::make_unique<btHingeConstraint>(ra, rbB, hingeFrame(frameA), hingeFrame(frameB));
        if (limitOn)
            hinge->setLimit(lower, upper);
        else
            hinge->setLimit(1, -1);  // low above high: free
        constraint = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(ra, rbB, frameA, frameB);
        // One half-angle serves both swing directions: limits of -0.7 and 0.2 give 0.7.
        btScalar swing = limitOn ? std::max(std::fabs(lower), std::fabs(upper)) : BT_LARGE_FLOAT;
        btScalar twistSpan = twistOn ? std::fabs(twist) : BT_LARGE_FLOAT;
        cone->setLimit(swing, swing, twistSpan);
        constraint = std::move(cone);
    }
    if (iterations > 0) constraint->setOverrideNumSolverIterations(iterations);
    // Bullet's flag means the opposite, disabling collisions between the linked bodies, hence the
    // negation below. One body without the setting is enough to let the pair pass through each
    // other.
    bool collide = a->collideConnected && b->collideConnected;
    sim->world->addConstraint(constraint.get(), !collide);
    // A sleeping pair would otherwise not respond to the changed joint until something else woke
    // it.
    a->wake();
    b->wake();
}

void JointRecord::applyDamping(float dt) {
    if (!enabled || !(damping > 0)) return;
    btRigidBody& ra = *a->rb;
    btRigidBody& rbB = *b->rb;
    if (!ra.isActive() && !rbB.isActive()) return;
    btVector3 relative = ra.getAngularVelocity() - rbB.getAngularVelocity();
    // An explicit damper overshoots once factor x dt / inertia passes 1; cap it
    // there, which stops the relative turn within the sub-step.
    auto smallest = [](const btVector3& v) { return std::min(v.x(), std::min(v.y(), v.z())); };
    // The smallest moments give the fastest response to a torque, so the cap holds for every axis.
    // With damping 5, dt 0.01 and smallest moments 0.05 and 0.1, reach is 5 x 0.01 x 30 = 1.5 and
    // factor drops to 3.33, for which reach would be exactly 1.
    btScalar reach = damping * dt * (1 / smallest(a->inertia) + 1 / smallest(b->inertia));
    btScalar factor = reach > 1 ? damping / reach : damping;
    btVector3 torque = relative * -factor;
    // Equal and opposite torques slow the relative turn without changing the pair's total angular
    // momentum.
    ra.applyTorque(torque);
    rbB.applyTorque(-torque);
}

PhysRigidBody* PhysJoint::bodyA() const { return rec(this)->a; }
PhysRigidBody* PhysJoint::bodyB() const { return rec(this)->b; }

void PhysJoint::setType(int32_t type) {
    if (type != PHYS_JOINT_BALL_SOCKET && type != PHYS_JOINT_HINGE) return;
    JointRecord* j = rec(this);
    j->type = type;
    if (j->enabled) j->rebuild();
}

int32_t PhysJoint::getType() const { return rec(this)->type; }

// Uses the bodies' poses at the time of the call, so place them first. With an unrotated body A at
// x = 2 and a frame at x = 5, frameA has its origin at x = 3.
void PhysJoint::setJointFrameWorld(const PhysTransform& frame) {
    JointRecord* j = rec(this);
    btTransform world = toBt(frame);
    j->frameA = j->a->rb->getWorldTransform().inverse() * world;
    j->frameB = j->b->rb->getWorldTransform().inverse() * world;
    if (j->enabled) j->rebuild();
}

// Call this after setJointFrameWorld, which overwrites both frames.
void PhysJoint::setJointFrameB(const PhysTransform& frame) {
    JointRecord* j = rec(this);
    j->frameB = toBt(frame);
    if (j->enabled) j->rebuild();
}

PhysTransform PhysJoint::getJointFrameA() const { return fromBt(rec(this)->frameA); }
PhysTransform PhysJoint::getJointFrameB() const { return fromBt(rec(this)->frameB); }

void PhysJoint::setLowerLimit(float angle) {
    JointRecord* j = rec(this);
    j->lower = angle;
    if (j->enabled) j->rebuild();
}

void PhysJoint::setUpperLimit(float angle) {
    JointRecord* j = rec(this);
    j->upper = angle;
    if (j->enabled) j->rebuild();
}

void PhysJoint::enableLimit(bool enable) {
    JointRecord* j = rec(this);
    j->limitOn = enable;
    if (j->enabled) j->rebuild();
}

// Stored for either type, but rebuild reads it for ball joints alone.
void PhysJoint::setLowerLimit2(float angle) {
    JointRecord* j = rec(this);
    j->twist = angle;
    if (j->enabled) j->rebuild();
}

void PhysJoint::enableLimit2(bool enable) {
    JointRecord* j = rec(this);
    j->twistOn = enable;
    if (j->enabled) j->rebuild();
}

void PhysJoint::setDampingFactor(float factor) {
    if (!std::isfinite(factor)) return;
    // No rebuild is needed, as applyDamping reads the factor afresh on each call.
    rec(this)->damping = factor;
}

float PhysJoint::getDampingFactor() const { return rec(this)->damping; }

void PhysJoint::setIteration(int32_t iterations) {
    JointRecord* j = rec(this);
    if (iterations < 1) return;
    j->iterations = iterations;
    // Changes the live constraint in place; the stored count lets rebuild apply it to later ones.
    if (j->constraint) j->constraint->setOverrideNumSolverIterations(iterations);
}

void PhysJoint::enable(bool enable) {
    JointRecord* j = rec(this);
    if (j->enabled == enable) return;
    // Set before the call because rebuild reads it to decide whether to make a constraint.
    j->enabled = enable;
    j->rebuild();
}

bool PhysJoint::isEnabled() const { return rec(this)->enabled; }

float PhysJoint::getHingeAngle() const {
    const JointRecord* j = rec(this);
    if (j->type != PHYS_JOINT_HINGE) return 0;
    btTransform fa = j->a->rb->getWorldTransform() * j->frameA;
    btTransform fb = j->b->rb->getWorldTransform() * j->frameB;
    btVector3 xa = fa.getBasis().getColumn(0);
    btVector3 xb = fb.getBasis().getColumn(0);
    btVector3 zb = fb.getBasis().getColumn(2);
    // A turned by t about B's y axis takes B's x to cos t x - sin t z.
    return static_cast<float>(std::atan2(-xa.dot(zb), xa.dot(xb)));
}
