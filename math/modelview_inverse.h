#pragma once
// The model matrix handed from drawing code to the lamp code, and its inversion.

// Column-major, OpenGL layout. Drawing code reads an object's model matrix into
// it; after invertModelview it holds the inverse that the lamp code reads.
extern float inverseModelview[16];

// Writes the inverse of m into inverseModelview; m may be inverseModelview.
// A singular matrix (the game's rigid transforms never are) leaves the identity.
void invertModelview(const float* m);
