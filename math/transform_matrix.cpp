/*
 * Lays the pose's columns out row by row for Mat4::fromRows, leaving out every w word.
 */
#include "math/transform_matrix.h"

Mat4 transformMatrix(const PhysTransform& t) {
    const PhysVec& c0 = t.rot.columns[0];
    const PhysVec& c1 = t.rot.columns[1];
    const PhysVec& c2 = t.rot.columns[2];
    return Mat4::fromRows(c0.x, c1.x, c2.x, t.pos.x, c0.y, c1.y, c2.y, t.pos.y, c0.z, c1.z, c2.z, t.pos.z, 0, 0, 0,
                          1);
}
