/*
 * Defines the shared key table, zeroed at start: no key held.
 */
#include "platform/key_state.h"

uint8_t keyDown[256];
