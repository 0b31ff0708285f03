#pragma once
// Placeholders for what the menus call in other subsystems until their own
// files arrive: the text output's large font, colour and alpha, and the
// garage backdrop.
#include <cstdint>

extern int32_t textColor;  // 0 white, 1 red, 2 green; any other keeps the current GL colour
extern float textAlpha;    // alpha of printed text, 0..1; starts 1

void printLargeText(int32_t x, int32_t y, int32_t set, const char* format, ...);
void drawGarageBackdrop();
