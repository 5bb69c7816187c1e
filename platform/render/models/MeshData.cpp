/*
 * Builds, joins and reshapes indexed triangle meshes held as one vertex list and one index list.
 * The adding functions append to both, offsetting new indices by the vertex count beforehand, so
 * earlier geometry stays valid. SmoothNormals and FlipWinding then edit the result in place
 * without changing the number of vertices or indices.
 */
#include "platform/render/models/MeshData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace br {

// The corner order decides the facing: counter-clockwise seen from the front. Unlike
// MeshBuilder::AddFace, nothing here turns the triangle round.
void MeshData::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& paint) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-12f) return;   // a sliver adds nothing but shading noise
    n /= len;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, n, paint});
    vertices.push_back({b, n, paint});
    vertices.push_back({c, n, paint});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& paint) {
    // Crossing the diagonals gives one normal for the whole quad, even if its corners aren't quite
    // flat. For the unit square (0,0), (1,0), (1,1), (0,1) in xy it is (0, 0, 2) before scaling,
    // facing +Z.
    Vec3 n = glm::cross(c - a, d - b);
    const float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const Vec3& p : {a, b, c, d}) vertices.push_back({p, n, paint});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The other mesh must not be this one: the index loop reads its size on each pass while this list
// grows.
void MeshData::Append(const MeshData& other, const Mat4& transform) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling.
    // Stretching x by 2 turns a (0.71, 0.71, 0) normal into about (0.45, 0.89, 0) once rescaled.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const MeshVertex& v : other.vertices) {
        Vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        vertices.push_back({Vec3(transform * Vec4(v.position, 1.0f)), len > 0.0f ? n / len : v.normal, v.paint});
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        // A mirror turns the winding inside out; swapping two corners puts it right again.
        if (mirrored)
            indices.insert(indices.end(),
                           {base + other.indices[i], base + other.indices[i + 2], base + other.indices[i + 1]});
        else
            indices.insert(indices.end(),
                           {base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]});
    }
}

// Changes normals only. Vertices in one place stay separate, so a crease can keep a different
// normal on each side.
void MeshData::SmoothNormals(float creaseDegrees) {
    if (vertices.empty()) return;
    Vec3 lo, hi;
    Bounds(lo, hi);
    // Corners closer than a ten-thousandth of the mesh's size are one place.
    const float cell = std::max(glm::length(hi - lo) * 1e-4f, 1e-6f);
    auto key = [&](const Vec3& p) { return glm::ivec3(glm::round((p - lo) / cell)); };
    // Sorting a list of vertex numbers brings equal places together without moving the vertices,
    // which the indices refer to by position.
    std::vector<std::uint32_t> order(vertices.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<glm::ivec3> keys(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) keys[i] = key(vertices[i].position);
    std::sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
        const glm::ivec3 &x = keys[a], &y = keys[b];
        return x.x != y.x ? x.x < y.x : x.y != y.y ? x.y < y.y : x.z < y.z;
    });
    const float limit = std::cos(glm::radians(creaseDegrees));
    std::vector<Vec3> smoothed(vertices.size());
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() && keys[order[end]] == keys[order[start]]) ++end;
        for (std::size_t i = start; i < end; ++i) {
            const Vec3 own = vertices[order[i]].normal;
            Vec3 sum(0.0f);
            for (std::size_t j = start; j < end; ++j) {
                const Vec3 other = vertices[order[j]].normal;
                // Each vertex averages just the normals within the crease angle of its own. At 60
                // degrees the limit is 0.5, so a box's right-angled edges (dot 0) stay sharp.
                if (glm::dot(own, other) >= limit) sum += other;
            }
            const float len = glm::length(sum);
            smoothed[order[i]] = len > 1e-8f ? sum / len : own;
        }
        start = end;
    }
    // Written back only at the end, because the averages above must read the original normals.
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i].normal = smoothed[i];
}

// Indices and normals change together so that winding and lighting agree; a second call restores
// the mesh.
void MeshData::FlipWinding() {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    for (MeshVertex& v : vertices) v.normal = -v.normal;
}

void MeshData::Bounds(Vec3& lo, Vec3& hi) const {
    lo = Vec3(std::numeric_limits<float>::max());
    hi = Vec3(std::numeric_limits<float>::lowest());
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // An empty mesh reports a zero box at the origin instead of the inverted starting limits.
    if (vertices.empty()) lo = hi = Vec3(0.0f);
}

}   // namespace br
