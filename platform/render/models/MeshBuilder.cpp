/*
 * Generates primitive shapes as indexed triangle meshes. The shape functions work out corner
 * positions and hand each polygon to AddFace, which finds the normal, turns the face away from a
 * given inside point and appends vertices and indices. Because of that, callers need not care
 * about winding, but they must pass an inside point that is truly behind the face. Faces never
 * share vertices, which keeps the shading flat unless MeshData::SmoothNormals runs afterwards.
 */
#include "platform/render/models/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace br {
namespace {

constexpr float kTau = 6.28318530718f;

// A point on an ellipse at height y: angle 0 lies on +Z and a quarter turn on +X.
Vec3 Ring(float angle, float rx, float rz, float y) { return {std::sin(angle) * rx, y, std::cos(angle) * rz}; }

}   // namespace

// Appends to whatever the mesh already holds. Corners must go round the outline in order and be
// convex, because the triangles fan out from the first one. Fewer than three corners, or an
// outline with next to no area, add nothing, so callers may pass collapsed faces.
void MeshBuilder::AddFace(MeshData& mesh, std::span<const Vec3> corners, const Vec3& inside, const Vec4& paint) {
    if (corners.size() < 3) return;
    // Newell's normal copes with any convex polygon, also nearly degenerate ones.
    Vec3 n(0.0f), centre(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec3& a = corners[i];
        const Vec3& b = corners[(i + 1) % corners.size()];
        n += Vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        centre += a;
    }
    centre /= static_cast<float>(corners.size());
    const float len = glm::length(n);
    if (len < 1e-10f) return;
    n /= len;
    // Corners that run counter-clockwise seen from the normal's side give a positive result here.
    // If the normal points back at the inside point, both it and the triangle order are flipped,
    // so lighting and winding agree. An inside point lying in the face's own plane gives 0 and
    // leaves the corner order to decide.
    const bool reversed = glm::dot(n, centre - inside) < 0.0f;
    if (reversed) n = -n;
    // Taken before the corners are pushed, so the new indices start at this face's first vertex.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vec3& p : corners) mesh.vertices.push_back({p, n, paint});
    const auto count = static_cast<std::uint32_t>(corners.size());
    // n corners give n - 2 triangles: a quad becomes (0, 1, 2) and (0, 2, 3), or (0, 2, 1) and (0,
    // 3, 2) when reversed.
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        if (reversed)
            mesh.indices.insert(mesh.indices.end(), {base, base + i + 1, base + i});
        else
            mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
    }
}

MeshData MeshBuilder::Box(const Vec3& size, const Vec4& paint) { return BevelBox(size, 0.0f, paint); }

MeshData MeshBuilder::BevelBox(const Vec3& size, float bevel, const Vec4& paint) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    // The limit of a third leaves a flat middle on each side. For size (2, 1, 4) and bevel 0.2, h
    // is (1, 0.5, 2) and the inner box (0.8, 0.3, 1.8), so the +X face sits at x = 1 and spans y =
    // -0.3 to 0.3. A bevel of 0.5 would be cut to 0.333.
    const float b = std::clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) / 3.0f);
    const Vec3 in = h - Vec3(b);   // the inner box whose faces stay flat
    const Vec3 o(0.0f);
    // Faces: one per axis and sign.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            Vec3 c[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                c[k][axis] = s * h[axis];
                c[k][u] = su[k] * in[u];
                c[k][v] = sv[k] * in[v];
            }
            AddFace(m, {c[0], c[1], c[2], c[3]}, o, paint);
        }
    }
    // Without a bevel the six faces already meet at the edges, and the strips and corners below
    // would have no area.
    if (b <= 0.0f) return m;
    // Edge strips between two faces, along the third axis.
    for (int along = 0; along < 3; ++along) {
        const int p = (along + 1) % 3, q = (along + 2) % 3;
        for (float sp : {-1.0f, 1.0f})
            for (float sq : {-1.0f, 1.0f}) {
                Vec3 c[4];
                for (int k = 0; k < 4; ++k) {
                    const float sa = k < 2 ? -1.0f : 1.0f;
                    c[k][along] = sa * in[along];
                    // Corners 0 and 3 lie on the edge of the p face, 1 and 2 on that of the q
                    // face. Together with sa this walks round the strip's outline instead of
                    // crossing it, as AddFace requires.
                    const bool onP = (k == 0 || k == 3);
                    c[k][p] = sp * (onP ? h[p] : in[p]);
                    c[k][q] = sq * (onP ? in[q] : h[q]);
                }
                AddFace(m, {c[0], c[1], c[2], c[3]}, o, paint);
            }
    }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const Vec3 s(sx, sy, sz);
                AddFace(m, {s * Vec3(h.x, in.y, in.z), s * Vec3(in.x, h.y, in.z), s * Vec3(in.x, in.y, h.z)}, o, paint);
            }
    return m;
}

MeshData MeshBuilder::Sphere(const Vec3& size, int segments, int rings, const Vec4& paint) {
    MeshData m;
    segments = std::max(segments, 3);
    // Two rings are the least that keep the top and bottom pole rows apart; a single one would run
    // from pole to pole with no width.
    rings = std::max(rings, 2);
    const Vec3 r = size * 0.5f;
    auto point = [&](int ring, int seg) {
        const float theta = static_cast<float>(ring) / static_cast<float>(rings) * (kTau * 0.5f);
        const float phi = static_cast<float>(seg) / static_cast<float>(segments) * kTau;
        return Vec3(std::sin(theta) * std::sin(phi) * r.x, std::cos(theta) * r.y,
                    std::sin(theta) * std::cos(phi) * r.z);
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // Ring 0 is the top pole, where a and b coincide, and the last ring is the bottom
            // pole, where c and d do. Those rows therefore use triangles; the defaults give 24 of
            // them and 72 quads.
            const Vec3 a = point(i, j), b = point(i, j + 1), c = point(i + 1, j + 1), d = point(i + 1, j);
            if (i == 0)
                AddFace(m, {a, c, d}, Vec3(0.0f), paint);
            else if (i == rings - 1)
                AddFace(m, {a, b, c}, Vec3(0.0f), paint);
            else
                AddFace(m, {a, b, c, d}, Vec3(0.0f), paint);
        }
    return m;
}

MeshData MeshBuilder::Cylinder(const Vec3& size, int segments, const Vec4& paint) {
    MeshData m;
    segments = std::max(segments, 3);
    const float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f;
    std::vector<Vec3> top, bottom;
    for (int j = 0; j < segments; ++j) {
        const float a0 = static_cast<float>(j) / static_cast<float>(segments) * kTau;
        const float a1 = static_cast<float>(j + 1) / static_cast<float>(segments) * kTau;
        AddFace(m, {Ring(a0, rx, rz, -hy), Ring(a1, rx, rz, -hy), Ring(a1, rx, rz, hy), Ring(a0, rx, rz, hy)},
                Vec3(0.0f), paint);
        // Each rim point is stored once, from a0 only, so the closing point at a full turn isn't
        // repeated in the cap polygons.
        top.push_back(Ring(a0, rx, rz, hy));
        bottom.push_back(Ring(a0, rx, rz, -hy));
    }
    AddFace(m, top, Vec3(0.0f), paint);
    AddFace(m, bottom, Vec3(0.0f), paint);
    return m;
}

MeshData MeshBuilder::Cone(const Vec3& size, int segments, const Vec4& paint) {
    MeshData m;
    segments = std::max(segments, 3);
    const float rx = size.x * 0.5f, rz = size.z * 0.5f, hy = size.y * 0.5f;
    // A point on the axis between base and tip, so the sides and the base both face away from it.
    // With size.y = 4 the base is at -2, the tip at 2 and this point at -1.
    const Vec3 tip(0.0f, hy, 0.0f), inside(0.0f, -hy * 0.5f, 0.0f);
    std::vector<Vec3> base;
    for (int j = 0; j < segments; ++j) {
        const float a0 = static_cast<float>(j) / static_cast<float>(segments) * kTau;
        const float a1 = static_cast<float>(j + 1) / static_cast<float>(segments) * kTau;
        AddFace(m, {Ring(a0, rx, rz, -hy), Ring(a1, rx, rz, -hy), tip}, inside, paint);
        base.push_back(Ring(a0, rx, rz, -hy));
    }
    AddFace(m, base, inside, paint);
    return m;
}

MeshData MeshBuilder::Capsule(const Vec3& size, int segments, int capRings, const Vec4& paint) {
    MeshData m;
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    const float rx = size.x * 0.5f, rz = size.z * 0.5f;
    // Caps are no taller than the smaller radius, and flatten when the height can't hold them.
    // Size (1, 2, 1) gives ry = 0.5 and half = 0.5; size (1, 0.4, 1) gives ry = 0.2 and half = 0.
    const float ry = std::min(std::min(rx, rz), size.y * 0.5f);   // the caps' height
    const float half = std::max(size.y * 0.5f - ry, 0.0f);        // half the straight part
    // Rings from the top pole down: cap rings, then the bottom cap mirrored.
    std::vector<std::pair<float, float>> rows;   // (radius factor, y)
    for (int i = 0; i <= capRings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(capRings) * (kTau * 0.25f);
        rows.emplace_back(std::sin(t), half + std::cos(t) * ry);
    }
    // Starting at capRings again repeats the equator at -half. The straight part is the band
    // between the two equator rows, so it needs no code of its own.
    for (int i = capRings; i >= 0; --i) {
        const float t = static_cast<float>(i) / static_cast<float>(capRings) * (kTau * 0.25f);
        rows.emplace_back(std::sin(t), -half - std::cos(t) * ry);
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const auto [f0, y0] = rows[i];
        const auto [f1, y1] = rows[i + 1];
        // With half = 0 the two equator rows coincide and their band is skipped.
        if (std::abs(y0 - y1) < 1e-6f && std::abs(f0 - f1) < 1e-6f) continue;   // no straight part
        for (int j = 0; j < segments; ++j) {
            const float a0 = static_cast<float>(j) / static_cast<float>(segments) * kTau;
            const float a1 = static_cast<float>(j + 1) / static_cast<float>(segments) * kTau;
            const Vec3 a = Ring(a0, rx * f0, rz * f0, y0), b = Ring(a1, rx * f0, rz * f0, y0);
            const Vec3 c = Ring(a1, rx * f1, rz * f1, y1), d = Ring(a0, rx * f1, rz * f1, y1);
            // A radius factor of 0 marks a pole, where two of the four corners fall together and a
            // triangle is enough.
            if (f0 < 1e-6f)
                AddFace(m, {a, c, d}, Vec3(0.0f), paint);
            else if (f1 < 1e-6f)
                AddFace(m, {a, b, c}, Vec3(0.0f), paint);
            else
                AddFace(m, {a, b, c, d}, Vec3(0.0f), paint);
        }
    }
    return m;
}

MeshData MeshBuilder::Torus(float radius, float tube, int segments, int sides, const Vec4& paint) {
    MeshData m;
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    auto point = [&](int s, int k) {
        const float a = static_cast<float>(s) / static_cast<float>(segments) * kTau;
        const float b = static_cast<float>(k) / static_cast<float>(sides) * kTau;
        const float rr = radius + std::cos(b) * tube;
        return Vec3(std::sin(a) * rr, std::sin(b) * tube, std::cos(a) * rr);
    };
    for (int s = 0; s < segments; ++s) {
        const float mid = (static_cast<float>(s) + 0.5f) / static_cast<float>(segments) * kTau;
        // The origin won't do as the inside point: it lies in the hole, so the faces around the
        // hole would be turned into the tube. A core point next to each segment turns them
        // outwards.
        const Vec3 inside(std::sin(mid) * radius, 0.0f, std::cos(mid) * radius);   // the tube's core
        for (int k = 0; k < sides; ++k)
            AddFace(m, {point(s, k), point(s + 1, k), point(s + 1, k + 1), point(s, k + 1)}, inside, paint);
    }
    return m;
}

MeshData MeshBuilder::Plane(const Vec3& size, const Vec4& paint) {
    MeshData m;
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    // The inside point below the plane makes the face look up. The corners as listed wind
    // downwards, so AddFace reverses them.
    AddFace(m, {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}}, Vec3(0.0f, -1.0f, 0.0f), paint);
    return m;
}

MeshData MeshBuilder::Quad(const Vec3& size, const Vec4& paint) {
    MeshData m;
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vec3 c[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
    // The same corners go in twice with opposite inside points: first the side facing -Z, then the
    // one facing +Z. Each has its own four vertices because the normals differ.
    AddFace(m, {c[0], c[1], c[2], c[3]}, Vec3(0.0f, 0.0f, 1.0f), paint);
    AddFace(m, {c[0], c[1], c[2], c[3]}, Vec3(0.0f, 0.0f, -1.0f), paint);
    return m;
}

MeshData MeshBuilder::Ramp(const Vec3& size, const Vec4& paint) {
    MeshData m;
    const float hx = size.x * 0.5f, h = size.y, hz = size.z * 0.5f;
    // The centroid of the triangular profile. The origin lies in the bottom face, so it couldn't
    // tell which way that face should point.
    const Vec3 inside(0.0f, h / 3.0f, hz / 3.0f);
    const Vec3 lf{-hx, 0, -hz}, rf{hx, 0, -hz}, lb{-hx, 0, hz}, rb{hx, 0, hz}, lt{-hx, h, hz}, rt{hx, h, hz};
    AddFace(m, {lf, rf, rt, lt}, inside, paint);   // slope
    AddFace(m, {lf, rf, rb, lb}, inside, paint);   // bottom
    AddFace(m, {lb, rb, rt, lt}, inside, paint);   // back
    AddFace(m, {lf, lb, lt}, inside, paint);
    AddFace(m, {rf, rb, rt}, inside, paint);
    return m;
}

MeshData MeshBuilder::Primitive(PrimitiveMesh kind, const Vec3& size) {
    switch (kind) {
    case PrimitiveMesh::None: return {};
    case PrimitiveMesh::Box: return Box(size);
    case PrimitiveMesh::Sphere: return Sphere(size);
    case PrimitiveMesh::Capsule: {
        // Capsules are the racers' bodies: round enough to outline cleanly, shaded smooth.
        MeshData m = Capsule(size, 16, 4);
        // Must follow the building step, since it averages the flat normals AddFace stored.
        m.SmoothNormals();
        return m;
    }
    case PrimitiveMesh::Cylinder: return Cylinder(size);
    case PrimitiveMesh::Plane: return Plane(size);
    case PrimitiveMesh::Quad: return Quad(size);
    // 0.18 is below BevelBox's limit of a third, so the clamp leaves it alone: a shortest side of
    // 0.5 gets a bevel of 0.09.
    case PrimitiveMesh::Brick: return BevelBox(size, std::min({size.x, size.y, size.z}) * 0.18f);
    case PrimitiveMesh::Ramp: return Ramp(size);
    }
    return {};
}

}   // namespace br
