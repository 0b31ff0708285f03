#pragma once
// Each menu screen's own part of the frame (panel, captions, texts, buttons),
// and the placed pieces the screens share.
#include <cstdint>

#include "menus/game_screen.h"

void drawMenuScreen(GameScreen screen);

// A textured quad from (x0, y0) to (x1, y1), texture (s0, t0) to (s1, t1).
void texturedQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1);
// bmpTextures[index]; 0 (untextured) for an index outside the set.
uint32_t menuTexture(int32_t index);
// A full-screen panel multiplied into the picture.
void drawPanel(int32_t textureIndex);
// Bottom button of column 1 to 5 at its slide-in height, with its hover flag
// (column - 1) and its label at labelX.
void placeBottomButton(int32_t column, const char* label, int32_t labelX);
// Top button of column 1 to 5 with offset entry and hover flag of its own, and
// its label at labelX, labelRise above the offset.
void placeTopButton(int32_t column, int32_t offsetEntry, int32_t hoverFlag, const char* label, int32_t labelX,
                    int32_t labelRise);
