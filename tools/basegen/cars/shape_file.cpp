/*
 * Copies a shape into the shared mesh, converts that to the file structure, fills in the material
 * colours there and writes it out. Material order is kept all the way, because parts refer to
 * materials by index.
 */
#include <cstring>

#include "cars/shape.h"
#include "models/mesh_builder.h"

namespace basegen {
namespace cars {

bool writeShape(const std::string& path, const Shape& shape) {
    Mesh mesh;
    for (const ShapeMaterial& m : shape.materials) {
        mesh.material(m.name, m.texture);
        for (int i = 0; i < 3; ++i) mesh.materials.back().emissive[i] = m.emissive[i];
    }
    for (const ShapePart& part : shape.parts) {
        for (const ShapeTriangle& t : part.triangles) {
            MeshTriangle out;
            out.material = part.material;
            for (int k = 0; k < 3; ++k) {
                out.c[k].p = Vec3(t.c[k].p.x, t.c[k].p.y, t.c[k].p.z);
                out.c[k].n = Vec3(t.c[k].n.x, t.c[k].n.y, t.c[k].n.z);
                out.c[k].u = t.c[k].s;
                out.c[k].v = t.c[k].t;
            }
            mesh.triangles.push_back(out);
        }
    }
    Ms3dFile file = mesh.toMs3d();
    // The colours below are paired by index, so a conversion that yields another number of
    // materials has to stop here.
    if (file.materials.size() != shape.materials.size()) return false;
    for (size_t i = 0; i < shape.materials.size(); ++i) {
        const ShapeMaterial& m = shape.materials[i];
        Ms3dMaterial& f = file.materials[i];
        std::memcpy(f.ambient, m.ambient, sizeof f.ambient);
        std::memcpy(f.diffuse, m.diffuse, sizeof f.diffuse);
        std::memcpy(f.specular, m.specular, sizeof f.specular);
        std::memcpy(f.emissive, m.emissive, sizeof f.emissive);
        f.shininess = m.shininess;
        f.transparency = m.transparency;
    }
    // MS3D stores both counts in 16 bits; checking before the write means an oversized shape
    // leaves no file behind.
    if (file.vertices.size() > 65535 || file.triangles.size() > 65535) return false;
    return writeMs3d(path, file);
}

}  // namespace cars
}  // namespace basegen
