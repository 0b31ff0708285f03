#pragma once
// The four cars of a race, their rigid bodies and the values the driving code
// leaves for the sound, the HUD and the field of view.
#include <cstdint>

#include "math/phys_types.h"
#include "physics/physics.h"

// One car of a race. Body space: +x forward, +y up, +z right.
class Car {
public:
    Car();
    virtual ~Car();

    // Builds the car's body in the simulator at a world position.
    void createBody(PhysSimulator* sim, const PhysVec& start);
    // Puts a car at rest back on its wheels: start rotation, 2 units higher.
    void resetUpright();
    // Player's per-frame driving; dt in units of 10 ms.
    void drivePlayer(float dt);
    // Computer driver's per-frame driving; dt in units of 10 ms.
    void driveComputer(float dt);
    // Springs, dampers, tyres, drive and drag of one physics sub-step.
    void applyForces(PhysController* controller);
    // Kept for the object drawing's interface; does nothing.
    void unusedCarStub(int32_t a, int32_t b);

    PhysRigidBody* body;
    float wheelGroundDistance[4];  // 1 - sensor depth, 0.7..0.9, per wheel
    int32_t index;                 // element of cars: 0 player, 1..3 computer; -1 unused
    float driveForce;              // push along the forward axis at each grounded rear wheel
    float targetRpm;               // engine speed rpm eases toward
    float rpm;                     // engine speed, revolutions per minute
    float steering;                // front wheel angle, radians, -0.7..0.7, positive = left
    float wheelSpin[4];            // roll angle per wheel, degrees, decreasing while rolling forward
    int32_t steerTarget;           // computer: route point steered toward
    int32_t modelIndex;            // car model 0..17, row of carSpecs
    float reverseTimer;            // computer: seconds too slow, then reverse time left
    float stuckTimer;              // computer: seconds nearly at rest
    bool reversing;                // computer: reverse manoeuvre running
    PhysMat3 startRotation;        // body rotation at the start position
    bool reverseEngaged;           // player: Down now drives backwards
    bool braking;                  // player: Down was the last driving key held
    float nitro;                   // 0..100
    int32_t gear;                  // -1 reverse, 0 none yet, 1..5 forward
    int32_t soundedGear;           // gear last taken over; picks the rpm ratio
    float impactCooldown;          // grows per sub-step; a crash sound needs it above 1
    int32_t lapsStarted;           // player: number of the lap being driven
    int32_t nextRoutePoint;        // route point to reach next
    int32_t routePointsPassed;     // route points reached since the start
    float rearGrip;                // rear tyre grip factor 0.35..1
    float frontGrip;               // front tyre grip factor 0.6..1
    PhysVec frontWheelDirection;   // unit rolling direction of the front wheels, world axes
};

extern Car cars[4];

// Calls the car of the controller's body once per physics sub-step.
class CarForceCallback : public ForceCallback {
public:
    void onStep(PhysController* controller) override;
};
extern CarForceCallback carForceCallback;

// Ratings of the car the player drives, each 0..1.
struct PlayerStats {
    float speed;
    float suspension;
    float power;  // the only one that enters the driving
};
extern PlayerStats playerStats;

// Values the driving code leaves for others; all start at 0 and are never reset.
extern float playerSpeed;        // length of the player's velocity, units per second
extern float speedometerSpeed;   // the same, 0 when its square is below 1e-6
extern float throttleLevel;      // 0..1
extern float skidLevel;          // 0..1
extern float driftMeter;         // 0..about 4
extern float driftPoints;        // points of the running drift
extern float computerSkidLevel;  // 0..1, shared by the three computer cars

// Body-space starts of the wheel sensors: 0 front right, 1 front left, 2 rear right, 3 rear left.
extern const PhysVec wheelSensorOffsets[4];
