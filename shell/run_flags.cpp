/*
 * Defines the run flags with the values they start from.
 */
#include "shell/run_flags.h"

uint8_t keyLatch = 0;
uint8_t debugOverlayOn = 0;
uint8_t quitRequested = 0;
uint8_t windowActive = 1;
uint8_t fullscreenMode = 1;
uint8_t applyPressed = 0;
