#include "menus/pending.h"

int32_t textColor = 0;
float textAlpha = 1.0f;

void printLargeText(int32_t, int32_t, int32_t, const char*, ...) {}
void drawGarageBackdrop() {}
