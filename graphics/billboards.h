#pragma once
// Quads turned toward an eye point, built in double precision, and the unused
// depth-sorted sprite field. The quads draw geometry only: colour, texture,
// blending and depth are the caller's (the masked billboard sets its own).
#include <cstdint>

// Reference (0, 1, 0); R and U scaled per axis by the half sizes.
void drawBillboard(float ex, float ey, float ez, float cx, float cy, float cz, float hx, float hy, float hz);
// Reference (1, 1, 1); corner offsets 5 x max(size, 0.2) times R and U.
void drawGlowSprite(float ex, float ey, float ez, float cx, float cy, float cz, float size);
// Reference (0, 0, 1); R and U as they are.
void drawUnitBillboard(float ex, float ey, float ez, float cx, float cy, float cz);
// Upright quad turning about y only, mask multiplied then image added for
// material m (bmpTextures 31 + 2m and 30 + 2m); leaves blending at (ONE, ONE).
void drawMaskedBillboard(float ex, float ey, float ez, float cx, float cy, float cz, float hx, float hy, float hz,
                         int32_t material);

extern int32_t centroidSortCounter;  // 0..21, sorts on 4
// triangleCentroids by falling XZ distance to the player's car.
void sortCentroidsByDistance();
void drawCentroidBillboards();
