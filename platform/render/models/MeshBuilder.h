#pragma once
#include <initializer_list>
#include <span>

#include "platform/render/MeshRenderer.h"
#include "platform/render/models/MeshData.h"

namespace br {

// The primitive shapes, low-poly and flat-shaded so every model in the game shares one look
// (MeshData::SmoothNormals rounds the shading of the ones that should look round).
// Sizes are full extents centred on the origin, except Ramp and Plane (see below).
class MeshBuilder {
public:
    static MeshData Box(const Vec3& size, const Vec4& paint = MeshData::Tinted());
    // A box with its edges cut at 45 degrees by `bevel` (clamped to a third of the smallest side).
    static MeshData BevelBox(const Vec3& size, float bevel, const Vec4& paint = MeshData::Tinted());
    // An ellipsoid through the box of `size`.
    static MeshData Sphere(const Vec3& size, int segments = 12, int rings = 8, const Vec4& paint = MeshData::Tinted());
    // Upright, round in x and z.
    static MeshData Cylinder(const Vec3& size, int segments = 16, const Vec4& paint = MeshData::Tinted());
    // A cone with its base at -size.y / 2 and its tip at +size.y / 2.
    static MeshData Cone(const Vec3& size, int segments = 12, const Vec4& paint = MeshData::Tinted());
    // size.x and size.z are the diameters, size.y the whole height with both caps.
    static MeshData Capsule(const Vec3& size, int segments = 12, int capRings = 3,
                            const Vec4& paint = MeshData::Tinted());
    // A flat ring lying in the xz plane: outer and inner radii, height along y.
    static MeshData Torus(float radius, float tube, int segments = 16, int sides = 6,
                          const Vec4& paint = MeshData::Tinted());
    // Facing up (+Y) at y = 0, size.x by size.z.
    static MeshData Plane(const Vec3& size, const Vec4& paint = MeshData::Tinted());
    // Upright in the xy plane, size.x by size.y, seen from both sides.
    static MeshData Quad(const Vec3& size, const Vec4& paint = MeshData::Tinted());
    // A wedge rising along +Z: bottom at y = 0, top edge size.y high at z = +size.z / 2,
    // centred in x and z.
    static MeshData Ramp(const Vec3& size, const Vec4& paint = MeshData::Tinted());

    // What a MeshDesc primitive draws as; empty for PrimitiveMesh::None. Capsules come
    // smooth-shaded, every other primitive flat.
    static MeshData Primitive(PrimitiveMesh kind, const Vec3& size);

    // Adds a convex polygon (corners in order, either way round) facing away from `inside`.
    static void AddFace(MeshData& mesh, std::span<const Vec3> corners, const Vec3& inside, const Vec4& paint);
    static void AddFace(MeshData& mesh, std::initializer_list<Vec3> corners, const Vec3& inside, const Vec4& paint) {
        AddFace(mesh, std::span<const Vec3>(corners.begin(), corners.size()), inside, paint);
    }
};

}   // namespace br
