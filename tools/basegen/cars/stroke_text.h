#pragma once
// Block lettering drawn as strokes for the race numbers and the garage sign;
// drawn from our own glyphs so the pictures do not depend on installed fonts.
#include <cairo.h>

namespace basegen {
namespace cars {

// Draws text (digits and the capitals of the garage sign; others are skipped
// as blanks) centred on (cx, cy), glyphs height pixels tall, in the current
// source colour. slant > 0 leans the glyphs forward.
void strokeText(cairo_t* cr, const char* text, double cx, double cy, double height, double lineWidth,
                double slant = 0);

}  // namespace cars
}  // namespace basegen
