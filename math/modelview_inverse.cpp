#include "math/modelview_inverse.h"

#include <utility>

float inverseModelview[16];

void invertModelview(const float* m) {
    // Rows of the work array are the input's columns: row operations on the
    // transpose leave the transposed inverse, which written back in the same
    // memory order is the inverse in the input's own layout.
    float a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[4 * r + c];
            a[r][4 + c] = (r == c) ? 1.0f : 0.0f;
        }
    }

    for (int i = 0; i < 4; ++i) {
        if (a[i][i] == 0.0f) {
            int swap = -1;
            for (int h = i + 1; h < 4; ++h) {
                if (a[h][i] != 0.0f) {
                    swap = h;
                    break;
                }
            }
            if (swap < 0) {
                for (int k = 0; k < 16; ++k) inverseModelview[k] = (k % 5 == 0) ? 1.0f : 0.0f;
                return;
            }
            for (int c = 0; c < 8; ++c) std::swap(a[i][c], a[swap][c]);
        }
        const float p = a[i][i];
        for (int c = 0; c < 8; ++c) a[i][c] /= p;
        for (int h = i + 1; h < 4; ++h) {
            const float f = a[h][i];
            for (int c = 0; c < 8; ++c) a[h][c] -= f * a[i][c];
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int k = i + 1; k < 4; ++k) {
            const float f = a[i][k];
            for (int c = 0; c < 8; ++c) a[i][c] -= f * a[k][c];
        }
    }

    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inverseModelview[4 * r + c] = a[r][4 + c];
}
