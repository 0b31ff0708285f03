/*
 * Gives the shared frame duration its single storage, set before any dynamic initialiser runs.
 */
#include "platform/frame_time.h"

float frameTime = 0.0f;
