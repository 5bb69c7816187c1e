#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/models/MeshBuilder.h"
#include "platform/render/models/ModelLibrary.h"

namespace br {
namespace {

// Every triangle must face the way its normals say (the renderer culls by winding) and away
// from a point inside the shape; every index must name a vertex.
void ExpectClosedOutward(const MeshData& m, const Vec3& inside, const std::string& what) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next
    // statement.
    ASSERT_FALSE(m.Empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size()) << what;
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        const Vec3 wound = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle squeezed to a line or a point, as can happen at a pole, has no direction to
        // compare.
        if (glm::length(wound) < 1e-9f) continue;
        // By the right-hand rule the cross product points to the side from which the corners run
        // counter-clockwise, so a positive dot product means winding and normal agree.
        EXPECT_GT(glm::dot(wound, a.normal), 0.0f) << what << ": triangle " << i / 3 << " is wound against its normal";
        const Vec3 centre = (a.position + b.position + c.position) / 3.0f;
        EXPECT_GT(glm::dot(a.normal, centre - inside), -1e-4f) << what << ": triangle " << i / 3 << " faces inwards";
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f) << what;
    }
}

TEST(MeshBuilder, PrimitivesFillTheirSizeAndFaceOutwards) {
    const Vec3 size(2.0f, 1.0f, 3.0f);
    struct Case {
        PrimitiveMesh kind;
        Vec3 lo, hi, inside;
    };
    // The size is the full extent, so a centred shape of 2, 1, 3 spans -1, -0.5, -1.5 to 1, 0.5,
    // 1.5. The ramp needs an inside point of its own, because the origin lies on its underside.
    const Case cases[] = {
        {PrimitiveMesh::Box, -size * 0.5f, size * 0.5f, Vec3(0.0f)},
        {PrimitiveMesh::Brick, -size * 0.5f, size * 0.5f, Vec3(0.0f)},
        {PrimitiveMesh::Sphere, -size * 0.5f, size * 0.5f, Vec3(0.0f)},
        {PrimitiveMesh::Cylinder, -size * 0.5f, size * 0.5f, Vec3(0.0f)},
        {PrimitiveMesh::Capsule, -size * 0.5f, size * 0.5f, Vec3(0.0f)},
        // The ramp stands on y = 0 and rises to size.y at +z.
        {PrimitiveMesh::Ramp, Vec3(-1.0f, 0.0f, -1.5f), Vec3(1.0f, 1.0f, 1.5f), Vec3(0.0f, 0.3f, 0.5f)},
    };
    for (const Case& c : cases) {
        const std::string what = "primitive " + std::to_string(static_cast<int>(c.kind));
        const MeshData m = MeshBuilder::Primitive(c.kind, size);
        ExpectClosedOutward(m, c.inside, what);
        Vec3 lo, hi;
        m.Bounds(lo, hi);
        for (int k = 0; k < 3; ++k) {
            // Round shapes reach their box at the poles and on the ring, within a facet's sag.
            EXPECT_NEAR(lo[k], c.lo[k], 0.05f) << what << " axis " << k;
            EXPECT_NEAR(hi[k], c.hi[k], 0.05f) << what << " axis " << k;
        }
    }
    // The ramp's slope faces up and back towards the racers coming from -z.
    const MeshData ramp = MeshBuilder::Ramp(size);
    bool slope = false;
    // A slope rising 1 over a length of 3 has a normal of about 0, 0.95, -0.32, which clears both
    // limits.
    for (const MeshVertex& v : ramp.vertices) slope = slope || (v.normal.y > 0.1f && v.normal.z < -0.1f);
    EXPECT_TRUE(slope);
    EXPECT_TRUE(MeshBuilder::Primitive(PrimitiveMesh::None, size).Empty());
}

// Round shapes shade as round: a corner's normal is the average of the faces that meet there
// at a shallow angle, while a real edge (a box's, a can's rim) keeps its two normals.
TEST(MeshData, SmoothNormalsRoundTheFacetsButKeepRealEdges) {
    struct Case {
        const char* name;
        MeshData mesh;
        // The normal a corner should end with, from its position; within `degrees`.
        Vec3 (*expected)(const MeshVertex&);
        float degrees;
    };
    auto radial = [](const MeshVertex& v) { return glm::normalize(v.position); };
    auto boxFace = [](const MeshVertex& v) { return v.normal; };   // each face's own, unchanged
    auto can = [](const MeshVertex& v) {
        // The caps face straight up or down; the side straight out from the axis.
        if (std::abs(v.normal.y) > 0.9f) return Vec3(0.0f, v.normal.y > 0.0f ? 1.0f : -1.0f, 0.0f);
        return glm::normalize(Vec3(v.position.x, 0.0f, v.position.z));
    };
    Case cases[] = {
        {"sphere", MeshBuilder::Sphere(Vec3(2.0f), 12, 8), radial, 3.0f},
        {"box", MeshBuilder::Box(Vec3(1.0f, 2.0f, 3.0f)), boxFace, 0.01f},
        {"cylinder", MeshBuilder::Cylinder(Vec3(1.0f), 16), can, 1.0f},
    };
    for (Case& c : cases) {
        std::vector<Vec3> expected;
        for (const MeshVertex& v : c.mesh.vertices) expected.push_back(c.expected(v));
        const std::size_t vertices = c.mesh.vertices.size(), indices = c.mesh.indices.size();
        c.mesh.SmoothNormals();
        ASSERT_EQ(c.mesh.vertices.size(), vertices) << c.name;
        ASSERT_EQ(c.mesh.indices.size(), indices) << c.name;   // the shape itself is kept
        for (std::size_t i = 0; i < vertices; ++i) {
            const float cosine = glm::dot(c.mesh.vertices[i].normal, expected[i]);
            EXPECT_GE(cosine, std::cos(glm::radians(c.degrees)) - 1e-6f) << c.name << " corner " << i;
            EXPECT_NEAR(glm::length(c.mesh.vertices[i].normal), 1.0f, 1e-4f) << c.name;
        }
    }
    // The flat sphere's corners first pointed off their radius by half a facet.
    const MeshData flat = MeshBuilder::Sphere(Vec3(2.0f), 12, 8);
    float worst = 1.0f;
    for (const MeshVertex& v : flat.vertices) worst = std::min(worst, glm::dot(v.normal, glm::normalize(v.position)));
    EXPECT_LT(worst, std::cos(glm::radians(10.0f)));
}

TEST(MeshBuilder, PlaneFacesUpAndQuadBothWays) {
    const MeshData plane = MeshBuilder::Plane(Vec3(4.0f, 1.0f, 2.0f));
    ASSERT_EQ(plane.TriangleCount(), 2u);
    for (const MeshVertex& v : plane.vertices) EXPECT_EQ(v.normal, Vec3(0.0f, 1.0f, 0.0f));
    const MeshData quad = MeshBuilder::Quad(Vec3(2.0f, 1.0f, 1.0f));
    bool front = false, back = false;
    // With culling by winding, a single face would vanish from behind, so the quad needs vertices
    // for both directions.
    for (const MeshVertex& v : quad.vertices) {
        front = front || v.normal.z > 0.9f;
        back = back || v.normal.z < -0.9f;
    }
    EXPECT_TRUE(front && back);
}

TEST(MeshBuilder, AppendWithAMirrorKeepsTheFacesOutward) {
    MeshData m;
    // A scale of -1 on one axis turns clockwise into counter-clockwise. Append has to reverse the
    // order of the corners for such a matrix, or every triangle would be wound against its normal.
    m.Append(MeshBuilder::Box(Vec3(1.0f)), glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f)));
    ExpectClosedOutward(m, Vec3(0.0f), "mirrored box");
    MeshData moved;
    // A move must shift positions but leave normals alone; a normal with 5 added to its x would
    // fail the unit length check. The inside point moves along with the box.
    moved.Append(MeshBuilder::Box(Vec3(1.0f)), glm::translate(Mat4(1.0f), Vec3(5.0f, 0.0f, 0.0f)));
    ExpectClosedOutward(moved, Vec3(5.0f, 0.0f, 0.0f), "moved box");
}

TEST(ModelLibrary, ShapesThatScaleShareOneMeshAndTheOthersKeepTheirSize) {
    ModelLibrary lib;
    const ModelChoice a = lib.Choose(MeshDesc::Primitive(PrimitiveMesh::Box, Vec3(1.0f, 2.0f, 3.0f)));
    const ModelChoice b = lib.Choose(MeshDesc::Primitive(PrimitiveMesh::Box, Vec3(9.0f)));
    // Both boxes use one mesh of unit size, and the wanted size comes back as the scale.
    EXPECT_EQ(a.handle, b.handle);
    EXPECT_EQ(a.scale, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(b.scale, Vec3(9.0f));

    const ModelChoice brick = lib.Choose(MeshDesc::Primitive(PrimitiveMesh::Brick, Vec3(0.6f, 0.2f, 0.3f)));
    const ModelChoice same = lib.Choose(MeshDesc::Primitive(PrimitiveMesh::Brick, Vec3(0.6f, 0.2f, 0.3f)));
    const ModelChoice other = lib.Choose(MeshDesc::Primitive(PrimitiveMesh::Brick, Vec3(1.0f)));
    // A brick's size is part of what identifies its mesh: the same size finds the same handle,
    // another size gets a mesh of its own.
    EXPECT_EQ(brick.handle, same.handle);
    EXPECT_NE(brick.handle, other.handle);
    EXPECT_EQ(brick.scale, Vec3(1.0f));   // the bevel is built at size

    EXPECT_EQ(lib.Choose(MeshDesc::Generated("hat/99")).handle, kNoModel);
    EXPECT_EQ(lib.Choose(MeshDesc{}).handle, kNoModel);
}

TEST(ModelLibrary, RegisteredModelsAreMadeOnceOnFirstUseAndRulesDressPrimitives) {
    ModelLibrary lib;
    int made = 0;
    // Registering only stores the maker. The counter is captured by reference, so it shows when
    // the maker really runs.
    lib.Register("prop/thing", [&made] {
        ++made;
        return MeshBuilder::Box(Vec3(1.0f));
    });
    EXPECT_EQ(made, 0);
    const ModelChoice first = lib.ChooseId("prop/thing");
    const ModelChoice again = lib.Choose(MeshDesc::Generated("prop/thing"));
    // Looking up by id and by description reach the same entry, so the second call finds the mesh
    // already made.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.handle, again.handle);

    // A rule sees the whole renderer and may swap its primitive for a registered model with a
    // scale of its own. An empty result means the rule does not apply, and the box below keeps its
    // ordinary mesh.
    lib.AddDressingRule([](const MeshRenderer& r) -> ModelLibrary::Dressing {
        if (r.mesh.primitive == PrimitiveMesh::Cylinder) return {"prop/thing", Vec3(r.mesh.size.x)};
        return {};
    });
    MeshRenderer cylinder;
    cylinder.mesh = MeshDesc::Primitive(PrimitiveMesh::Cylinder, Vec3(2.0f, 0.1f, 2.0f));
    const ModelChoice dressed = lib.Choose(cylinder);
    EXPECT_EQ(dressed.handle, first.handle);
    EXPECT_EQ(dressed.scale, Vec3(2.0f));
    MeshRenderer box;
    box.mesh = MeshDesc::Primitive(PrimitiveMesh::Box, Vec3(2.0f));
    EXPECT_NE(lib.Choose(box).handle, first.handle);
}

}   // namespace
}   // namespace br
