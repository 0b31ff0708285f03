#pragma once
// Marker spheres for points of the world (the fixed light, the route points,
// the pedestrian spawn points) and two walks over the track objects that draw
// nothing. Nothing in the running game calls them.
#include <GL/glu.h>

// The quadric the last sphere function made; each new one replaces (and
// frees) the one before, so at most one is alive.
extern GLUquadric* debugQuadric;

void drawLightSphere();        // the fixed light's effect position raised by 4, radius 3, untextured
void drawRoutePointSpheres();  // every route point, radius 3, bmpTextures[1]
void drawSpawnPointSpheres();  // the first pedestrianSpawnDrawCount spawn points, radius 0.6, bmpTextures[7]
void walkTrackObjectBodies();     // multiplies each object's body matrix onto the modelview and back
void walkTrackObjectPositions();  // translates to each object and back; leaves the colour white
