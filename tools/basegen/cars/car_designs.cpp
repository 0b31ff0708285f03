#include "cars/car_design.h"

namespace basegen {
namespace cars {

// Expands to a bare brace list so that a colour can fill a nested member of its row; the parts run
// from 0 to 1. The rows are positional, so reordering the members of CarDesign means reordering
// every row. Only the pickup gives a value after number; the other rows leave that last member at
// its default. Where number is above 0 it equals the car's own number (3, 5, 7, 11, 12, 17), and 0
// means that no roundel is painted. The side window style has no column: it follows from
// roofRearX, deckX and rear, so changing those can change it too.
#define RGB(r, g, b) {r, g, b}

// Each row, a line at a time: the car table's wheel and exhaust columns;
// front, rear, halfWidth, bottom, noseY, hoodY, beltY, roofY, screenX,
// roofFrontX, roofRearX, deckX, tailY, roofHalfWidth; waist, tumble,
// noseTaper, tailTaper; spoiler, head lamps, tail lamps, grille, extras;
// paint, accent, stripes, roofAccent, wingAccent, number.
const CarDesign carDesigns[18] = {
    // 1: hot hatch, roof spoiler over a steep tailgate
    {-1.28f, -0.07f, -0.87f, -0.05f, 0.01f, -3.14f, 0.63f, -0.24f,
     2.72f, -3.04f, 1.16f, -0.68f, -0.02f, 0.22f, 0.32f, 0.98f, 0.95f, 0.10f, -2.45f, -2.95f, 0.38f, 0.86f,
     0.95f, 0.45f, 0.12f, 0.05f,
     Spoiler::Roof, HeadLamps::Wide, TailLamps::Vertical, Grille::Mesh, 0,
     RGB(0.78f, 0.08f, 0.06f), RGB(0.95f, 0.95f, 0.95f), Stripes::None, false, false, 0},
    // 2: saloon, three boxes, chrome side strip
    {-0.80f, 0.05f, -0.89f, 0.05f, 0.04f, -3.63f, 0.71f, -0.26f,
     3.25f, -3.53f, 1.24f, -0.64f, 0.02f, 0.24f, 0.34f, 1.00f, 0.85f, 0.00f, -1.55f, -2.30f, 0.36f, 0.94f,
     0.97f, 0.35f, 0.08f, 0.06f,
     Spoiler::Lip, HeadLamps::Wide, TailLamps::Wide, Grille::Split, 0,
     RGB(0.08f, 0.16f, 0.42f), RGB(0.75f, 0.77f, 0.80f), Stripes::Side, false, false, 0},
    // 3: rally hatchback, high on its springs, lamps, flaps and a big wing
    {-1.17f, 0.08f, -0.84f, 0.18f, 0.11f, -3.18f, 0.73f, -0.06f,
     2.90f, -3.08f, 1.36f, -0.56f, 0.12f, 0.38f, 0.48f, 1.16f, 1.00f, 0.15f, -2.45f, -2.98f, 0.56f, 0.98f,
     0.92f, 0.4f, 0.1f, 0.05f,
     Spoiler::BigWing, HeadLamps::Twin, TailLamps::Slant, Grille::Mesh,
     kHoodScoop | kSpotLamps | kMudFlaps | kRoofScoop,
     RGB(0.92f, 0.92f, 0.90f), RGB(0.10f, 0.25f, 0.75f), Stripes::Livery, false, true, 3},
    // 4: classic coupe, round roof sloping to a ducktail, chrome bumpers, centre pipes
    {-1.28f, 0.05f, -0.79f, 0.00f, 0.00f, -3.33f, 0.08f, -0.21f,
     2.80f, -3.23f, 1.24f, -0.66f, 0.08f, 0.26f, 0.34f, 0.98f, 0.30f, -0.40f, -1.05f, -2.75f, 0.30f, 0.8f,
     0.9f, 0.5f, 0.18f, 0.12f,
     Spoiler::Ducktail, HeadLamps::Round, TailLamps::Round, Grille::Bars, kChromeBumpers,
     RGB(0.95f, 0.72f, 0.05f), RGB(0.05f, 0.05f, 0.05f), Stripes::Twin, false, true, 0},
    // 5: long-nosed grand tourer, fastback, clean tail with a light bar
    {-0.79f, 0.15f, -0.82f, 0.18f, 0.00f, -3.82f, 0.57f, -0.38f,
     3.30f, -3.72f, 1.36f, -0.68f, -0.10f, 0.12f, 0.22f, 0.68f, 0.90f, -0.20f, -1.20f, -2.95f, 0.30f, 0.84f,
     0.9f, 0.6f, 0.2f, 0.1f,
     Spoiler::None, HeadLamps::Slim, TailLamps::Bar, Grille::Bars, 0,
     RGB(0.70f, 0.72f, 0.75f), RGB(0.55f, 0.05f, 0.05f), Stripes::Side, false, false, 5},
    // 6: muscle car, long bonnet with a scoop, short deck, wide hips
    {-0.97f, 0.10f, -0.92f, 0.20f, 0.06f, -3.52f, 0.77f, -0.25f,
     3.15f, -3.43f, 1.38f, -0.64f, 0.16f, 0.32f, 0.40f, 0.95f, 0.15f, -0.60f, -1.50f, -2.30f, 0.50f, 0.9f,
     0.9f, 0.45f, 0.05f, 0.04f,
     Spoiler::Lip, HeadLamps::Twin, TailLamps::Wide, Grille::Bars, kHoodScoop,
     RGB(0.95f, 0.38f, 0.04f), RGB(0.05f, 0.05f, 0.05f), Stripes::Twin, true, true, 0},
    // 7: mid-engined wedge, louvred rear glass, side intakes, wing
    {-1.35f, 0.07f, -0.80f, 0.07f, 0.00f, -3.30f, 0.66f, -0.39f,
     2.75f, -3.20f, 1.26f, -0.70f, -0.24f, 0.08f, 0.18f, 0.62f, 0.70f, -0.35f, -1.15f, -2.25f, 0.30f, 0.8f,
     0.9f, 0.65f, 0.2f, 0.08f,
     Spoiler::Wing, HeadLamps::Slim, TailLamps::Slant, Grille::Intakes, kSideIntakes | kLouvres | kDiffuser,
     RGB(0.12f, 0.62f, 0.20f), RGB(0.05f, 0.05f, 0.05f), Stripes::None, false, true, 7},
    // 8: notchback coupe, long bonnet, round tail lamps
    {-0.95f, 0.07f, -0.85f, 0.08f, 0.02f, -3.37f, 0.54f, -0.20f,
     3.15f, -3.27f, 1.27f, -0.67f, -0.04f, 0.18f, 0.28f, 0.76f, 0.60f, -0.35f, -1.25f, -2.10f, 0.40f, 0.84f,
     0.92f, 0.55f, 0.16f, 0.1f,
     Spoiler::None, HeadLamps::Slim, TailLamps::Round, Grille::Split, 0,
     RGB(0.38f, 0.12f, 0.55f), RGB(0.90f, 0.75f, 0.30f), Stripes::Side, false, false, 0},
    // 9: off-roader, roof rack, spare wheel, bull bar; pipes high under the tail
    {-1.13f, -0.02f, -0.96f, -0.03f, 0.09f, -2.78f, 0.63f, 0.00f,
     2.85f, -2.74f, 1.19f, -0.52f, 0.30f, 0.46f, 0.58f, 1.40f, 1.25f, 0.65f, -2.55f, -2.70f, 0.62f, 1.0f,
     0.98f, 0.12f, 0.04f, 0.02f,
     Spoiler::None, HeadLamps::Round, TailLamps::Vertical, Grille::Bars, kRoofRack | kSpareWheel | kBullBar | kMudFlaps,
     RGB(0.35f, 0.40f, 0.20f), RGB(0.15f, 0.15f, 0.15f), Stripes::None, true, false, 0},
    // 10: small roadster, open cockpit and faired headrests, cut-off tail
    {-1.22f, -0.03f, -0.87f, 0.03f, 0.00f, -3.07f, 0.53f, -0.37f,
     2.70f, -2.98f, 1.20f, -0.68f, -0.10f, 0.14f, 0.28f, 0.62f, 0.45f, -0.10f, -0.75f, -2.55f, 0.30f, 0.78f,
     0.92f, 0.55f, 0.2f, 0.06f,
     Spoiler::None, HeadLamps::Round, TailLamps::Round, Grille::Mesh, kOpenTop,
     RGB(0.05f, 0.50f, 0.55f), RGB(0.95f, 0.92f, 0.80f), Stripes::None, true, false, 0},
    // 11: long supercar, big wing, diffuser, light bar
    {-0.77f, 0.13f, -0.81f, 0.20f, 0.00f, -3.88f, 0.54f, -0.36f,
     3.15f, -3.78f, 1.39f, -0.70f, -0.24f, 0.04f, 0.14f, 0.58f, 1.05f, -0.05f, -0.85f, -2.90f, 0.30f, 0.76f,
     0.88f, 0.7f, 0.22f, 0.1f,
     Spoiler::BigWing, HeadLamps::Slim, TailLamps::Bar, Grille::Intakes, kSideIntakes | kDiffuser | kSplitter,
     RGB(0.06f, 0.06f, 0.07f), RGB(1.00f, 0.45f, 0.05f), Stripes::Livery, false, true, 11},
    // 12: touring racer, splitter and wing on a saloon's body
    {-1.04f, 0.08f, -0.84f, 0.10f, 0.06f, -3.23f, 0.39f, -0.12f,
     3.00f, -3.13f, 1.30f, -0.62f, 0.04f, 0.28f, 0.36f, 1.00f, 0.80f, 0.00f, -1.50f, -2.30f, 0.46f, 0.9f,
     0.93f, 0.4f, 0.08f, 0.05f,
     Spoiler::Wing, HeadLamps::Wide, TailLamps::Wide, Grille::Mesh, kSplitter | kDiffuser,
     RGB(0.93f, 0.93f, 0.92f), RGB(0.80f, 0.05f, 0.05f), Stripes::Livery, false, true, 12},
    // 13 to 18: zero table columns, so wheels at x +-3, z +-1; pipes of our own.
    // 13: van
    {0, 0, 0, 0, 0, -3.80f, 0.50f, -0.30f,
     3.72f, -3.72f, 1.20f, -0.66f, 0.15f, 0.50f, 0.62f, 1.60f, 2.35f, 1.60f, -3.50f, -3.64f, 0.75f, 1.08f,
     0.99f, 0.1f, 0.05f, 0.02f,
     Spoiler::None, HeadLamps::Wide, TailLamps::Vertical, Grille::Bars, 0,
     RGB(0.90f, 0.90f, 0.88f), RGB(0.10f, 0.25f, 0.70f), Stripes::Side, false, false, 0},
    // 14: limousine
    {0, 0, 0, 0, 0, -3.80f, 0.50f, -0.30f,
     3.72f, -3.72f, 1.20f, -0.66f, 0.02f, 0.22f, 0.30f, 0.90f, 1.50f, 0.70f, -2.20f, -3.00f, 0.34f, 0.98f,
     0.98f, 0.3f, 0.06f, 0.04f,
     Spoiler::None, HeadLamps::Wide, TailLamps::Wide, Grille::Split, kChromeBumpers,
     RGB(0.04f, 0.04f, 0.05f), RGB(0.70f, 0.70f, 0.70f), Stripes::None, false, false, 0},
    // 15: pickup
    {0, 0, 0, 0, 0, -3.80f, 0.50f, -0.30f,
     3.72f, -3.72f, 1.20f, -0.62f, 0.20f, 0.42f, 0.52f, 1.30f, 1.60f, 0.95f, -0.60f, -0.75f, 0.05f, 1.00f,
     0.99f, 0.15f, 0.04f, 0.02f,
     Spoiler::None, HeadLamps::Round, TailLamps::Vertical, Grille::Bars, kPickupBed,
     RGB(0.60f, 0.10f, 0.08f), RGB(0.15f, 0.15f, 0.15f), Stripes::None, false, false, 0},
    // 16: estate
    {0, 0, 0, 0, 0, -3.80f, 0.50f, -0.30f,
     3.72f, -3.72f, 1.20f, -0.66f, 0.00f, 0.24f, 0.34f, 0.98f, 1.60f, 0.80f, -3.30f, -3.60f, 0.45f, 0.98f,
     0.97f, 0.3f, 0.08f, 0.04f,
     Spoiler::Roof, HeadLamps::Wide, TailLamps::Vertical, Grille::Split, kRoofRack,
     RGB(0.30f, 0.42f, 0.55f), RGB(0.85f, 0.85f, 0.85f), Stripes::None, false, false, 0},
    // 17: hypercar
    {0, 0, 0, 0, 0, -3.80f, 0.50f, -0.30f,
     3.72f, -3.72f, 1.20f, -0.70f, -0.25f, 0.05f, 0.15f, 0.60f, 1.40f, 0.30f, -0.70f, -3.00f, 0.30f, 0.8f,
     0.9f, 0.7f, 0.22f, 0.1f,
     Spoiler::BigWing, HeadLamps::Slim, TailLamps::Bar, Grille::Intakes, kDiffuser | kSplitter | kSideIntakes,
     RGB(0.98f, 0.80f, 0.05f), RGB(0.05f, 0.05f, 0.05f), Stripes::Livery, false, true, 17},
    // 18: rounded retro coupe
    {0, 0, 0, 0, 0, -3.80f, 0.50f, -0.30f,
     3.72f, -3.72f, 1.20f, -0.66f, 0.05f, 0.25f, 0.34f, 0.90f, 0.90f, 0.20f, -1.30f, -3.20f, 0.28f, 0.86f,
     0.93f, 0.5f, 0.18f, 0.12f,
     Spoiler::None, HeadLamps::Round, TailLamps::Round, Grille::Bars, kChromeBumpers,
     RGB(0.92f, 0.85f, 0.68f), RGB(0.40f, 0.22f, 0.10f), Stripes::None, true, false, 0},
};

#undef RGB

}  // namespace cars
}  // namespace basegen
