#include "menus/pending.h"

void drawGarageBackdrop() {}
