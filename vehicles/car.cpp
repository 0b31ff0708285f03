/*
 * Holds the state shared by the driving, sound and display code, and builds each car's rigid body.
 * createBody hangs two boxes, four downward wheel sensors and a controller on the body, and stores
 * the Car in its user data. On a physics sub-step the one callback object serving all cars reads
 * that pointer back and runs applyForces on the right car.
 */
#include "vehicles/car.h"

#include "math/vec_functions.h"
#include "platform/frame_time.h"

Car cars[4];
CarForceCallback carForceCallback;
PlayerStats playerStats;

float playerSpeed = 0;
float speedometerSpeed = 0;
float throttleLevel = 0;
float skidLevel = 0;
float driftMeter = 0;
float driftPoints = 0;
float computerSkidLevel = 0;

const PhysVec wheelSensorOffsets[4] = {
    {2, 0, 1.25f, 0},
    {2, 0, -1.25f, 0},
    {-2, 0, 1.25f, 0},
    {-2, 0, -1.25f, 0},
};

Car::Car()
    : body(),
      wheelGroundDistance{0, 0, 0, 0},
      index(-1),
      driveForce(0),
      targetRpm(0),
      rpm(0),
      steering(0),
      wheelSpin{0, 0, 0, 0},
      steerTarget(0),
      modelIndex(0),
      reverseTimer(0),
      stuckTimer(0),
      reversing(false),
      startRotation(),
      reverseEngaged(false),
      braking(false),
      nitro(100),
      gear(0),
      soundedGear(0),
      impactCooldown(0),
      lapsStarted(0),
      nextRoutePoint(0),
      routePointsPassed(0),
      rearGrip(0),
      frontGrip(0),
      frontWheelDirection() {
    // resetUpright copies this into the body, so it has to be a valid rotation even before a start
    // position sets another.
    startRotation.setIdentity();
}

Car::~Car() {
    index = -1;
    driveForce = 0;
    steering = 0;
    rearGrip = 0;
    steerTarget = 0;
    modelIndex = 0;
    for (float& w : wheelSpin) w = 0;
    impactCooldown = 0;
    lapsStarted = 0;
    nextRoutePoint = 0;
    routePointsPassed = 0;
}

void Car::createBody(PhysSimulator* sim, const PhysVec& start) {
    PhysRigidBody* b = sim->createRigidBody();
    b->setCollideConnected(true);

    PhysTransform place;
    place.setIdentity();
    PhysGeometry* hull = b->addGeometry();
    hull->setBoxSize(6.0f, 1.0f, 2.6f);
    place.pos.set(0, 0.3f, 0);
    hull->setTransform(place);

    // The cabin rests on the hull: the hull's top is at 0.3 + 0.5 = 0.8, the cabin's underside at
    // 1.1 - 0.3 = 0.8.
    PhysGeometry* cabin = b->addGeometry();
    cabin->setBoxSize(2.5f, 0.6f, 2.6f);
    place.pos.set(-0.6f, 1.1f, 0);
    cabin->setTransform(place);

    // Wheel order 0..3 is the sensor order the forces rely on.
    PhysVec down;
    down.set(0, -1, 0);
    for (int i = 0; i < 4; i++) b->addSensor()->setLineSensor(wheelSensorOffsets[i], down);

    b->addController(&carForceCallback, 0);
    b->updateBoundingInfo();

    // The box inertia takes the largest side for every axis.
    b->setInertiaTensor(PhysRigidBody::boxInertiaTensor(2.5f, 0.6f, 2.6f, 100));
    b->setMass(100);
    // onStep casts this back to a Car, so the object must not move while the body is in use.
    b->setUserData(this);
    body = b;
    body->setPosition(start);
    nitro = 100;
}

void Car::resetUpright() {
    const float speed = vecLength(body->getVelocity());
    // A moving car is left alone, as is one in a very long frame. Clearing driveForce keeps the
    // old push from acting on the righted car.
    if (speed < 0.2f && frameTime < 9.5f) {
        body->setRotation(startRotation);
        PhysVec p = body->getPosition();
        p.y += 2;
        body->setPosition(p);
        driveForce = 0;
    }
}

void Car::unusedCarStub(int32_t, int32_t) {}

void CarForceCallback::onStep(PhysController* controller) {
    Car* car = static_cast<Car*>(controller->body()->getUserData());
    if (car) car->applyForces(controller);
}
