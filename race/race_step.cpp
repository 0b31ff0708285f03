/*
 * Advances one race frame: clocks while the race is live, then the four drivers, then wheel
 * directions from the steering, and physics last.
 */
#include "race/race_step.h"

#include "math/phys_types.h"
#include "physics/physics.h"
#include "race/race_state.h"
#include "platform/frame_time.h"
#include "vehicles/car.h"

void advanceRaceClock(RaceClock& clock, float dt) {
    clock.hundredths += dt;
    if (clock.hundredths >= 100) {
        // 99 plus 3 gives 0 and one more second, not 2.
        clock.hundredths = 0;
        clock.seconds += 1;
    }
    if (clock.seconds >= 60) {
        clock.seconds = 0;
        clock.minutes += 1;
    }
}

void stepRace() {
    if (!countdownRunning && !raceFinished) {
        advanceRaceClock(raceTime, frameTime);
        advanceRaceClock(lapTime, frameTime);
    }

    cars[0].drivePlayer(frameTime);
    for (int i = 1; i < 4; i++) cars[i].driveComputer(frameTime);

    for (Car& car : cars) {
        const PhysMat3 R = car.body->getTransform().rot;
        PhysVec local;
        // Zero steering points along the car's local x axis.
        local.set(floatCos(car.steering), 0, -floatSin(car.steering));
        car.frontWheelDirection = PhysMat3::mulVec(R, local);
    }

    simulator->advance(frameTime * kSimSecondsPerFrameUnit, kRaceSubSteps);
}
