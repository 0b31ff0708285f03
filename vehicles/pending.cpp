/*
 * Storage for the spawn point array and count that pending.h declares.
 */
#include "vehicles/pending.h"

PedestrianSpawnPoint pedestrianSpawnPoints[kMaxPedestrianSpawnPoints];
int32_t pedestrianSpawnDrawCount = 0;
