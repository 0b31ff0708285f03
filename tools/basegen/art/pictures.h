#pragma once
// The pictures of base/textures, one function each, drawn with cairo.
#include <cairo.h>

#include "writers/image.h"

namespace basegen {

// HUD (drawn over the race view by multiply and add layers).
Image tachometerDial(bool addLayer);     // 256 x 256, pivot at the centre
Image tachometerNeedle(bool addLayer);   // 32 x 160, pivot at mid-width, 6/110 above the bottom
Image turnArrow();                       // 128 x 128, points up, white on black
Image topBar(bool addLayer);             // 1024 x 128, stretched to 800 x 64
Image nitroGauge(bool fill);             // 256 x 256 RGBA; the fill grows from the bottom

// Menus.
Image buttonFrame(bool addLayer);        // 256 x 128 for the 148 x 74 frame
Image menuPanel(int index);              // 1024 x 768 multiply panel: 15, 16, 18, 19, 20
Image logo(bool addLayer);               // 512 x 256 for the 450 x 225 quad
Image cursorArrow();                     // 64 x 64, triangle from the top centre to the bottom corners
Image statBar();                         // 256 x 16
Image lockedMark();                      // 256 x 256, added twice

// Race sprites and pictures.
Image checkpointMarker();                // 256 x 256
Image lampGlow();                        // 128 x 128
Image countdownDigit(int digit);         // 128 x 128, light on black
Image startPicture();                    // 256 x 128, "GO!"
Image smokeSprite();                     // 64 x 64 RGBA
Image fireSprite();                      // 64 x 64 RGBA
Image splashPicture();                   // 1024 x 768
Image loadingPicture();                  // 1024 x 768
Image placeholder(int index);            // 64 x 64

// The game's name in its glowing slanted letters, centred on cx at baseline.
void drawTitleName(cairo_t* cr, double cx, double baseline, double size, double alpha);

// The glyph sheet of both bitmap fonts, 512 x 512 RGBA.
Image glyphSheet();

}  // namespace basegen
