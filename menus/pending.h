#pragma once
// Placeholders for what the menus call in other subsystems until their own
// files arrive: the garage backdrop.

void drawGarageBackdrop();
