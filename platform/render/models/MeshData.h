#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/Color.h"

namespace br {

// One vertex of a generated mesh. `paint` colours the vertex: rgb multiplies the material's
// colour by `paint.a` and stands alone by 1 - `paint.a`, so one mesh can carry a racer's own
// colour (tinted parts, a = 1) next to fixed details such as eyes or a hat's band (a = 0).
struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec4 paint{1.0f, 1.0f, 1.0f, 1.0f};
};

// Triangles in the engine's world convention: counter-clockwise seen from outside by the
// right-hand rule, so the cross product of (b - a) and (c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

    // Paint that takes the material's colour (tinted by `shade`).
    static Vec4 Tinted(float shade = 1.0f) { return {shade, shade, shade, 1.0f}; }
    // Paint that keeps `c` whatever the material.
    static Vec4 Fixed(const Color& c) { return {c.r, c.g, c.b, 0.0f}; }

    // A flat triangle / quad (corners in order around the face), normal from the winding.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& paint);
    void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& paint);
    // Appends `other` moved by `transform` (normals turned with it).
    void Append(const MeshData& other, const Mat4& transform = Mat4(1.0f));
    // Gives corners that share a position the average of their faces' normals where those
    // faces meet at less than `creaseDegrees`, so a low-poly round shape shades smoothly
    // while its real edges (a box's corners, a brim) stay sharp. The outline keeps its facets.
    void SmoothNormals(float creaseDegrees = 70.0f);
    // Flips every triangle and normal (for insides, or a mirrored copy).
    void FlipWinding();

    void Bounds(Vec3& lo, Vec3& hi) const;
};

}   // namespace br
