#pragma once
// Placeholder for the vehicles subsystem until its own files arrive.

// Length of the player car's body velocity, world units per second.
extern float playerSpeed;
