#include "graphics/pending.h"

void buildSmallFont() {}
void buildLargeFont() {}
void deleteSmallFont() {}
void deleteLargeFont() {}
void printText(int, int, float, int, const char*, ...) {}
