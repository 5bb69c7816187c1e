/*
 * Makes the game's 3D models out of simple solids and decides which scene renderers show them.
 * GameModels::Register hands a ModelLibrary a builder for each model id, and then Dress, the rule
 * that looks at a renderer's name, shape, tags and parents and answers with an id and a scale. The
 * ids are plain strings, so one that Dress returns has to match a registered one exactly. Parts
 * made with Fixed keep their own colour, while parts with no colour or a Tinted one follow the
 * material's.
 */
#include "game/scene/models/GameModels.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "game/bricks/BrickTemplates.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/models/MeshBuilder.h"
#include "platform/render/models/ModelLibrary.h"
#include "platform/scene/SceneObject.h"

namespace br {
namespace {

constexpr float kPi = 3.14159265f;

Vec4 Fixed(float r, float g, float b) { return MeshData::Fixed(Color(r, g, b)); }
Mat4 At(Vec3 p) { return glm::translate(Mat4(1.0f), p); }
// The rotation acts first and the move second, so a part turns about its own origin and then goes
// to p.
Mat4 Turn(Vec3 p, float degrees, Vec3 axis) { return glm::rotate(At(p), glm::radians(degrees), axis); }

// ---- Hats: in the hats object's space, y = 0 on top of a head of radius 0.225. ----

MeshData Cap() {
    MeshData m;
    const Vec4 red = Fixed(0.88f, 0.22f, 0.22f), dark = Fixed(0.7f, 0.15f, 0.15f);
    // The dome is 0.3 high and centred at -0.04, so its top is at 0.11, which is where the button
    // on top is centred.
    MeshData dome = MeshBuilder::Sphere(Vec3(0.5f, 0.3f, 0.5f), 12, 8, red);
    // The lower half hides inside the head.
    m.Append(dome, At({0.0f, -0.04f, 0.0f}));
    // The front of a hat is +z, the side the face is on in Head; the peak reaches from z = 0.16 to
    // 0.36.
    m.Append(MeshBuilder::Box(Vec3(0.34f, 0.025f, 0.2f), dark), At({0.0f, -0.03f, 0.26f}));
    m.Append(MeshBuilder::Sphere(Vec3(0.06f), 6, 4, dark), At({0.0f, 0.11f, 0.0f}));
    return m;
}

MeshData Cone() {
    MeshData m;
    // Centred at 0.17 with a height of 0.42, the cone runs from -0.04 to 0.38, so the ball at 0.39
    // hides its tip.
    m.Append(MeshBuilder::Cone(Vec3(0.3f, 0.42f, 0.3f), 10, Fixed(0.98f, 0.55f, 0.15f)), At({0.0f, 0.17f, 0.0f}));
    m.Append(MeshBuilder::Cylinder(Vec3(0.31f, 0.05f, 0.31f), 10, Fixed(0.98f, 0.95f, 0.9f)), At({0.0f, -0.02f, 0.0f}));
    m.Append(MeshBuilder::Sphere(Vec3(0.09f), 8, 5, Fixed(0.98f, 0.95f, 0.9f)), At({0.0f, 0.39f, 0.0f}));
    return m;
}

MeshData Crown() {
    MeshData m;
    const Vec4 gold = Fixed(1.0f, 0.8f, 0.18f);
    m.Append(MeshBuilder::Cylinder(Vec3(0.34f, 0.1f, 0.34f), 10, gold), At({0.0f, 0.0f, 0.0f}));
    for (int i = 0; i < 5; ++i) {
        // Five points, 72 degrees apart. Each is 0.12 high around y = 0.1 and so starts at 0.04,
        // just inside the band that ends at 0.05, leaving no gap. The jewels sit at radius 0.172
        // on a band of radius 0.17, so about half of each shows.
        const float a = static_cast<float>(i) / 5.0f * 2.0f * kPi;
        const Vec3 at(std::sin(a) * 0.15f, 0.1f, std::cos(a) * 0.15f);
        m.Append(MeshBuilder::Cone(Vec3(0.08f, 0.12f, 0.08f), 6, gold), At(at));
        m.Append(MeshBuilder::Sphere(Vec3(0.045f), 6, 4, Fixed(0.85f, 0.12f, 0.3f)),
                 At({std::sin(a) * 0.172f, 0.0f, std::cos(a) * 0.172f}));
    }
    return m;
}

MeshData TopHat() {
    MeshData m;
    const Vec4 black = Fixed(0.12f, 0.12f, 0.15f);
    m.Append(MeshBuilder::Cylinder(Vec3(0.46f, 0.03f, 0.46f), 14, black), At({0.0f, -0.01f, 0.0f}));
    m.Append(MeshBuilder::Cylinder(Vec3(0.28f, 0.32f, 0.28f), 14, black), At({0.0f, 0.15f, 0.0f}));
    // The ribbon is 0.005 wider than the hat's body; at the same width the two surfaces would
    // coincide and flicker.
    m.Append(MeshBuilder::Cylinder(Vec3(0.285f, 0.05f, 0.285f), 14, Fixed(0.8f, 0.2f, 0.25f)), At({0.0f, 0.04f, 0.0f}));
    return m;
}

MeshData Helmet() {
    MeshData m;
    m.Append(MeshBuilder::Sphere(Vec3(0.54f, 0.44f, 0.54f), 14, 8, Fixed(0.74f, 0.77f, 0.82f)),
             At({0.0f, -0.07f, 0.0f}));
    // The shell's top is at 0.15 and the crest spans 0.11 to 0.17, so it stands 0.02 above the
    // shell in the middle and further out towards its ends, where the shell curves away.
    m.Append(MeshBuilder::Box(Vec3(0.06f, 0.06f, 0.5f), Fixed(0.95f, 0.8f, 0.2f)), At({0.0f, 0.14f, 0.0f}));
    m.Append(MeshBuilder::Box(Vec3(0.5f, 0.04f, 0.12f), Fixed(0.5f, 0.53f, 0.58f)), At({0.0f, -0.06f, 0.24f}));
    return m;
}

MeshData Horns() {
    MeshData m;
    const Vec4 ivory = Fixed(0.96f, 0.92f, 0.8f);
    for (float s : {-1.0f, 1.0f}) {
        MeshData horn = MeshBuilder::Cone(Vec3(0.09f, 0.24f, 0.09f), 8, ivory);
        // A positive turn about z leans the tip towards -x. The left horn (s = -1) turns by 35
        // degrees and the right one by -35, so both lean outwards.
        m.Append(horn, Turn({s * 0.14f, 0.02f, 0.0f}, -s * 35.0f, Vec3(0.0f, 0.0f, 1.0f)));
    }
    return m;
}

MeshData Halo() {
    MeshData m;
    // The ring's tube has a radius of 0.025, so its lowest point is 0.145 above the head and the
    // halo floats free.
    m.Append(MeshBuilder::Torus(0.17f, 0.025f, 18, 6, Fixed(1.0f, 0.86f, 0.3f)), At({0.0f, 0.17f, 0.0f}));
    return m;
}

// ---- Brick looks, at the carried brick's size, tinted by the racer's colour. ----

MeshData BrickLook(int look) {
    const Vec3 s = BrickTemplates::kBrickSize;
    // Bevels and studs are measured from the shortest edge, so they keep their proportions and
    // cannot outgrow the brick if its size changes.
    const float small = std::min({s.x, s.y, s.z});
    switch (look) {
    case 1: return MeshBuilder::BevelBox(s, small * 0.3f);
    // The capsule is built upright with the brick's length as its height. The matrix first
    // stretches its depth from s.y to s.z, then the quarter turn about z lays the height along x,
    // so the result fills s.x by s.y by s.z.
    case 2: {
        MeshData m;
        m.Append(MeshBuilder::Capsule(Vec3(s.y, s.x, s.y), 10, 3),
                 Turn(Vec3(0.0f), 90.0f, Vec3(0.0f, 0.0f, 1.0f)) * glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, s.z / s.y)));
        return m;
    }
    // Six studs in three rows of two, at 0.3 of the length and 0.144 of the depth from the middle.
    // Each is 0.3 of the short edge high and sinks 0.03 of it into the top, so no gap can show
    // under it.
    case 3: {
        MeshData m = MeshBuilder::BevelBox(s, small * 0.1f);
        for (float x : {-0.25f, 0.0f, 0.25f})
            for (float z : {-0.12f, 0.12f})
                m.Append(
                    MeshBuilder::Cylinder(Vec3(small * 0.55f, small * 0.3f, small * 0.55f), 8, MeshData::Tinted(1.08f)),
                    At({x * s.x * 1.2f, s.y * 0.5f + small * 0.12f, z * s.z * 1.2f}));
        return m;
    }
    case 4: {
        MeshData m;
        const Vec3 h = s * 0.5f;
        // A cut gem: a flat top, a girdle and a point below.
        const Vec3 top[4] = {{-h.x * 0.6f, h.y, -h.z * 0.6f},
                             {h.x * 0.6f, h.y, -h.z * 0.6f},
                             {h.x * 0.6f, h.y, h.z * 0.6f},
                             {-h.x * 0.6f, h.y, h.z * 0.6f}};
        const Vec3 mid[4] = {
            {-h.x, h.y * 0.2f, -h.z}, {h.x, h.y * 0.2f, -h.z}, {h.x, h.y * 0.2f, h.z}, {-h.x, h.y * 0.2f, h.z}};
        const Vec3 tip(0.0f, -h.y, 0.0f), inside(0.0f);
        MeshBuilder::AddFace(m, {top[0], top[1], top[2], top[3]}, inside, MeshData::Tinted(1.15f));
        // Each turn adds one sloping face above the girdle and one triangle below it. For i = 3, j
        // wraps to 0 and closes the ring. With the flat top that makes nine faces, brightest above
        // and darkest below, so the cut reads even in a single colour.
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            MeshBuilder::AddFace(m, {top[i], top[j], mid[j], mid[i]}, inside, MeshData::Tinted(1.0f));
            MeshBuilder::AddFace(m, {mid[i], mid[j], tip}, inside, MeshData::Tinted(0.8f));
        }
        return m;
    }
    // Look 0 lands here, and so would a number that has no case of its own.
    default: return MeshBuilder::BevelBox(s, small * 0.12f);
    }
}

// ---- Racers: a head with a face (unit sphere, scaled by the head's size), hands and feet. ----

MeshData Head(bool dead) {
    // The normals are smoothed before the face is added, so the features keep their own shading.
    // Alive, the three mouth bars have their centres at y = -0.12, -0.14 and -0.12 and tilt by
    // -20, 0 and 20 degrees, which makes a smile; dead, they lie level at -0.13 in a straight
    // line.
    MeshData m = MeshBuilder::Sphere(Vec3(1.0f), 14, 10);
    m.SmoothNormals();
    const Vec4 ink = Fixed(0.08f, 0.08f, 0.1f);
    for (float s : {-1.0f, 1.0f}) {
        if (dead) {
            // Two bars at the same spot, turned 45 degrees either way, make a cross for each eye.
            for (float turn : {45.0f, -45.0f})
                m.Append(MeshBuilder::Box(Vec3(0.2f, 0.045f, 0.05f), ink),
                         Turn({s * 0.18f, 0.08f, 0.45f}, turn, Vec3(0.0f, 0.0f, 1.0f)));
        } else {
            // The eye's centre is about 0.49 from the middle of a head of radius 0.5, so half of
            // it is sunk in and it looks set into the face. Moving it much further back would hide
            // it.
            m.Append(MeshBuilder::Sphere(Vec3(0.14f, 0.17f, 0.08f), 8, 6, ink), At({s * 0.17f, 0.08f, 0.45f}));
            m.Append(MeshBuilder::Sphere(Vec3(0.05f, 0.05f, 0.03f), 6, 4, Fixed(1.0f, 1.0f, 1.0f)),
                     At({s * 0.15f, 0.12f, 0.49f}));
        }
        m.Append(MeshBuilder::Sphere(Vec3(0.12f, 0.07f, 0.04f), 8, 4, Fixed(1.0f, 0.55f, 0.6f)),
                 At({s * 0.3f, -0.06f, 0.4f}));
    }
    // A smile: three short dark bars along a curve.
    for (int i = -1; i <= 1; ++i)
        m.Append(MeshBuilder::Box(Vec3(0.08f, 0.03f, 0.04f), ink),
                 Turn({static_cast<float>(i) * 0.07f, dead ? -0.13f : -0.12f - (i == 0 ? 0.02f : 0.0f), 0.47f},
                      dead ? 0.0f : static_cast<float>(i) * 20.0f, Vec3(0.0f, 0.0f, 1.0f)));
    return m;
}

// A round part of a racer: few facets, shaded as if round.
MeshData Smooth(MeshData m) {
    m.SmoothNormals();
    return m;
}

// A leg from the hip (y = 0) down to the foot (y = -1), scaled along y to its length.
MeshData Leg() {
    // The cylinder is centred on its origin, so it is moved down by half its length. With the hip
    // at y = 0, stretching along y changes the foot's place but not the hip's: a scale of 0.4 ends
    // the leg at -0.4.
    MeshData m = MeshBuilder::Cylinder(Vec3(0.2f, 1.0f, 0.2f), 10);
    m.SmoothNormals();
    MeshData out;
    out.Append(m, At({0.0f, -0.5f, 0.0f}));
    return out;
}

// ---- Booster looks, floating with the racer. ----

// The shield's bubble: finely divided so the see-through rim reads as round.
MeshData ShieldBubble() { return Smooth(MeshBuilder::Sphere(Vec3(1.0f), 24, 16)); }

// A horseshoe magnet lying flat above the head, in its material's colour with silver poles
// (unit diameter, 0.2 thick).
MeshData HorseshoeMagnet() {
    MeshData m;
    const Vec4 silver = Fixed(0.86f, 0.88f, 0.92f);
    constexpr int kPieces = 9;
    for (int i = 0; i < kPieces; ++i) {
        // The half step takes the middle of each of nine 20 degree pieces, so the angles run from
        // 10 to 170. The turn of 90 minus a lays each box along the curve. Neighbours are about
        // 0.11 apart and the boxes 0.2 long, so they overlap and leave no cracks.
        const float a = kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(kPieces);
        m.Append(MeshBuilder::Box(Vec3(0.2f, 0.2f, 0.17f)),
                 Turn({std::cos(a) * 0.32f, 0.0f, std::sin(a) * 0.32f + 0.05f}, -glm::degrees(a) + 90.0f,
                      Vec3(0.0f, 1.0f, 0.0f)));
    }
    for (float side : {-1.0f, 1.0f}) {
        m.Append(MeshBuilder::Box(Vec3(0.2f, 0.2f, 0.22f)), At({side * 0.32f, 0.0f, -0.08f}));
        // The arm ends at z = -0.19, exactly where the pole begins. The pole is 0.01 thicker and
        // wider, so it reads as a cap.
        m.Append(MeshBuilder::Box(Vec3(0.21f, 0.21f, 0.14f), silver), At({side * 0.32f, 0.0f, -0.26f}));
    }
    return m;
}

// The ring of a strong magnet, around the first.
MeshData MagnetRing() { return MeshBuilder::Torus(0.45f, 0.05f, 24, 6); }

// The fist: a round glove with a thumb and a cuff, in its material's colour.
MeshData Glove() {
    MeshData m = MeshBuilder::Sphere(Vec3(1.0f, 0.9f, 1.0f), 14, 10);
    m.Append(MeshBuilder::Sphere(Vec3(0.4f, 0.55f, 0.4f), 10, 6), At({-0.42f, 0.05f, 0.15f}));
    // A cylinder stands along y, and the quarter turn about x lays it along z. The cuff is at the
    // back, so the fist points to +z.
    m.Append(MeshBuilder::Cylinder(Vec3(0.8f, 0.3f, 0.8f), 14, Fixed(0.95f, 0.95f, 0.95f)),
             Turn({0.0f, 0.0f, -0.5f}, 90.0f, Vec3(1.0f, 0.0f, 0.0f)));
    // Runs after the parts are joined, so the thumb and the cuff get smoothed normals too, unlike
    // the features in Head.
    m.SmoothNormals();
    return m;
}

// ---- Level props. Trampoline, fan and magnet: unit diameter, standing on y = -0.05 (the
// pad's model sits 0.05 above the floor). ----

MeshData Trampoline() {
    MeshData m;
    m.Append(MeshBuilder::Torus(0.45f, 0.05f, 20, 6, Fixed(0.2f, 0.22f, 0.28f)), At({0.0f, 0.17f, 0.0f}));
    // The mat's radius of 0.43 ends inside the ring's tube, which covers 0.40 to 0.50, so its edge
    // stays hidden.
    m.Append(MeshBuilder::Cylinder(Vec3(0.86f, 0.03f, 0.86f), 20), At({0.0f, 0.17f, 0.0f}));   // the mat, in its colour
    for (int i = 0; i < 6; ++i) {
        // Six legs, 60 degrees apart. Each spans y = -0.05 to 0.15, from the floor into the ring,
        // whose underside is at 0.12.
        const float a = static_cast<float>(i) / 6.0f * 2.0f * kPi;
        m.Append(MeshBuilder::Cylinder(Vec3(0.06f, 0.2f, 0.06f), 6, Fixed(0.55f, 0.57f, 0.62f)),
                 At({std::sin(a) * 0.42f, 0.05f, std::cos(a) * 0.42f}));
    }
    return m;
}

MeshData Fan() {
    MeshData m;
    m.Append(MeshBuilder::Cylinder(Vec3(1.0f, 0.12f, 1.0f), 20, Fixed(0.35f, 0.38f, 0.45f)), At({0.0f, 0.01f, 0.0f}));
    m.Append(MeshBuilder::Cylinder(Vec3(0.84f, 0.02f, 0.84f), 20),
             At({0.0f, 0.075f, 0.0f}));   // the intake, in its colour
    // The rightmost matrix acts first: it pushes the 0.38 long blade out by half its length so
    // that one end is on the axis. Then the blade turns to 45, 135, 225 or 315 degrees and rises
    // to its height. Turning before pushing would stack the four blades on one side.
    for (int i = 0; i < 4; ++i)
        m.Append(MeshBuilder::Box(Vec3(0.08f, 0.025f, 0.38f), Fixed(0.9f, 0.92f, 0.95f)),
                 Turn({0.0f, 0.095f, 0.0f}, 45.0f + 90.0f * static_cast<float>(i), Vec3(0.0f, 1.0f, 0.0f)) *
                     At({0.0f, 0.0f, 0.19f}));
    m.Append(MeshBuilder::Cylinder(Vec3(0.16f, 0.05f, 0.16f), 10, Fixed(0.2f, 0.22f, 0.28f)), At({0.0f, 0.1f, 0.0f}));
    return m;
}

MeshData MagnetPad() {
    MeshData m;
    m.Append(MeshBuilder::Cylinder(Vec3(1.0f, 0.1f, 1.0f), 20), Mat4(1.0f));   // in its colour
    // A horseshoe magnet painted on top: red arms, white tips.
    const Vec4 red = Fixed(0.9f, 0.15f, 0.2f), white = Fixed(0.95f, 0.95f, 0.97f);
    // The loop includes 6, so seven boxes stand at 0, 30 and so on to 180 degrees and both ends of
    // the arc get one. They are 0.115 apart and 0.12 wide, which closes the curve without turning
    // them.
    for (int i = 0; i <= 6; ++i) {
        const float a = kPi * static_cast<float>(i) / 6.0f;
        m.Append(MeshBuilder::Box(Vec3(0.12f, 0.02f, 0.12f), red),
                 At({std::cos(a) * 0.22f, 0.06f, std::sin(a) * 0.22f + 0.05f}));
    }
    for (float s : {-1.0f, 1.0f}) {
        m.Append(MeshBuilder::Box(Vec3(0.12f, 0.02f, 0.14f), red), At({s * 0.22f, 0.06f, -0.06f}));
        m.Append(MeshBuilder::Box(Vec3(0.12f, 0.021f, 0.1f), white), At({s * 0.22f, 0.061f, -0.18f}));
    }
    return m;
}

// The coin ground's coins: a short stack (unit cylinder space of the item, 0.5 across).
MeshData CoinStack() {
    MeshData m;
    const Vec4 gold = Fixed(1.0f, 0.8f, 0.15f), rim = Fixed(0.85f, 0.62f, 0.1f);
    for (int i = 0; i < 4; ++i) {
        // The centres are at -0.42, -0.22, -0.02 and 0.18. Each coin is 0.16 high, so gaps of 0.04
        // separate them. The bottom touches -0.5, the foot of the unit cylinder, and odd coins
        // shift by 0.04 so the pile looks loose.
        const float y = -0.42f + static_cast<float>(i) * 0.2f;
        m.Append(MeshBuilder::Cylinder(Vec3(0.92f, 0.16f, 0.92f), 14, i % 2 ? gold : rim),
                 At({static_cast<float>(i % 2) * 0.04f, y, 0.0f}));
    }
    return m;
}

// The coin ground's chest body without its lid (the lid is the props poser's extra), at the
// chest's own size 1.2 x 0.9 x 0.8.
MeshData ChestBody() {
    MeshData m;
    const Vec4 wood = Fixed(0.6f, 0.36f, 0.16f), band = Fixed(0.95f, 0.75f, 0.2f);
    // The box spans y = -0.45 to 0.15, leaving the upper 0.3 of the chest's height to the lid. The
    // bands are 0.02 larger in height and depth, so they stand 0.01 proud of the wood.
    m.Append(MeshBuilder::BevelBox(Vec3(1.2f, 0.6f, 0.8f), 0.04f, wood), At({0.0f, -0.15f, 0.0f}));
    for (float x : {-0.42f, 0.42f}) m.Append(MeshBuilder::Box(Vec3(0.1f, 0.62f, 0.82f), band), At({x, -0.15f, 0.0f}));
    m.Append(MeshBuilder::Box(Vec3(0.16f, 0.18f, 0.06f), band), At({0.0f, 0.05f, -0.41f}));
    return m;
}

// Hinged at its back edge (+z, away from the racer walking up): the local origin is on the
// hinge, and the lid reaches forwards to -z.
MeshData ChestLid() {
    MeshData m;
    const Vec4 wood = Fixed(0.66f, 0.4f, 0.18f), band = Fixed(0.95f, 0.75f, 0.2f);
    // The shift puts the box at y = 0 to 0.26 and z = -0.8 to 0, with the lower back edge on the
    // origin. A plain rotation about x then swings the lid open; without the shift it would spin
    // about its middle.
    m.Append(MeshBuilder::BevelBox(Vec3(1.2f, 0.26f, 0.8f), 0.05f, wood), At({0.0f, 0.13f, -0.4f}));
    for (float x : {-0.42f, 0.42f}) m.Append(MeshBuilder::Box(Vec3(0.1f, 0.28f, 0.82f), band), At({x, 0.13f, -0.4f}));
    return m;
}

MeshData Badge(int kind) {   // the magnet pad's badges: 0.8 discs facing the camera
    MeshData m;
    const Vec4 face = kind == 0 ? Fixed(0.25f, 0.75f, 0.35f)
        : kind == 1             ? Fixed(0.9f, 0.2f, 0.22f)
                                : Fixed(0.6f, 0.62f, 0.68f);
    // A cylinder's flat faces look up and down, so the quarter turn about x makes them look along
    // z. The disc is then 0.08 thick, from z = -0.04 to 0.04.
    MeshData disc = MeshBuilder::Cylinder(Vec3(1.0f, 0.08f, 1.0f), 20, face);
    m.Append(disc, Turn(Vec3(0.0f), 90.0f, Vec3(1.0f, 0.0f, 0.0f)));
    const Vec4 white = Fixed(1.0f, 1.0f, 1.0f);
    if (kind == 0) {   // a tick
        // Both bars span z = -0.1 to 0, so the tick stands out on the -z side of the disc and does
        // not come through the other.
        m.Append(MeshBuilder::Box(Vec3(0.12f, 0.3f, 0.1f), white),
                 Turn({-0.12f, -0.05f, -0.05f}, 40.0f, Vec3(0.0f, 0.0f, 1.0f)));
        m.Append(MeshBuilder::Box(Vec3(0.12f, 0.55f, 0.1f), white),
                 Turn({0.1f, 0.05f, -0.05f}, -35.0f, Vec3(0.0f, 0.0f, 1.0f)));
    } else if (kind == 1) {   // a play triangle: the ad
        // One triangle lies 0.02 in front of each side of the disc, so the sign shows from both.
        MeshData tri;
        MeshBuilder::AddFace(tri, {Vec3(-0.15f, -0.2f, -0.06f), Vec3(0.22f, 0.0f, -0.06f), Vec3(-0.15f, 0.2f, -0.06f)},
                             Vec3(0.0f), white);
        MeshBuilder::AddFace(tri, {Vec3(-0.15f, -0.2f, 0.06f), Vec3(0.22f, 0.0f, 0.06f), Vec3(-0.15f, 0.2f, 0.06f)},
                             Vec3(0.0f), white);
        m.Append(tri);
    } else {   // three dots: loading
        // The dots have a radius of 0.06 and are centred in the disc, so each bulges 0.02 out of
        // both sides.
        for (float x : {-0.22f, 0.0f, 0.22f})
            m.Append(MeshBuilder::Sphere(Vec3(0.12f), 6, 4, white), At({x, 0.0f, 0.0f}));
    }
    return m;
}

// A flat chevron lying on the floor and pointing along +z (unit length).
MeshData GuideArrow() {
    MeshData m;
    const float t = 0.04f;
    const Vec3 shaft[4] = {{-0.15f, 0.0f, -0.5f}, {0.15f, 0.0f, -0.5f}, {0.15f, 0.0f, 0.05f}, {-0.15f, 0.0f, 0.05f}};
    const Vec3 head[3] = {{-0.38f, 0.0f, 0.05f}, {0.38f, 0.0f, 0.05f}, {0.0f, 0.0f, 0.5f}};
    // Turns a flat outline into a slab of thickness t with a top and side walls. It leaves out the
    // underside, which lies on the floor.
    auto slab = [&m, t](const Vec3* corners, int n) {
        std::vector<Vec3> top, bottom;
        for (int i = 0; i < n; ++i) {
            top.push_back(corners[i] + Vec3(0.0f, t, 0.0f));
            bottom.push_back(corners[i]);
        }
        // The average of the corners, raised by half the thickness, is the inner point given with
        // the side walls; for the head it is at z = 0.2. This suits outlines without dents, where
        // the average is sure to lie inside.
        Vec3 inside(0.0f, t * 0.5f, 0.0f);
        for (int i = 0; i < n; ++i) inside += corners[i] / static_cast<float>(n);
        MeshBuilder::AddFace(m, top, Vec3(0.0f, -1.0f, 0.0f), MeshData::Tinted());
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            MeshBuilder::AddFace(m,
                                 {bottom[static_cast<std::size_t>(i)], bottom[static_cast<std::size_t>(j)],
                                  top[static_cast<std::size_t>(j)], top[static_cast<std::size_t>(i)]},
                                 inside, MeshData::Tinted(0.75f));
        }
    };
    slab(shaft, 4);
    slab(head, 3);
    return m;
}

// The key that lies on a level: standing up, its bow facing the racers, in its own colour.
MeshData Key() {
    MeshData m;
    MeshData bow = MeshBuilder::Torus(0.12f, 0.045f, 16, 6);
    // The ring is built lying flat, and the quarter turn about x stands it up. It reaches x =
    // -0.035, while the shaft starts at -0.1, so the two join.
    m.Append(bow, Turn({-0.2f, 0.0f, 0.0f}, 90.0f, Vec3(1.0f, 0.0f, 0.0f)));
    m.Append(MeshBuilder::Box(Vec3(0.4f, 0.07f, 0.07f)), At({0.1f, 0.0f, 0.0f}));
    // The teeth reach up to y = -0.02, slightly into the shaft, whose underside is at -0.035. The
    // different lengths below make the key's bit.
    m.Append(MeshBuilder::Box(Vec3(0.06f, 0.12f, 0.07f), MeshData::Tinted(0.85f)), At({0.22f, -0.08f, 0.0f}));
    m.Append(MeshBuilder::Box(Vec3(0.06f, 0.09f, 0.07f), MeshData::Tinted(0.85f)), At({0.31f, -0.065f, 0.0f}));
    return m;
}

// ---- Dressing rules: what a renderer shows, read from where it sits. ----

const SceneObject* ParentOf(const MeshRenderer& r) { return r.Object().Parent(); }
bool ParentTagged(const MeshRenderer& r, const char* tag) {
    const SceneObject* p = ParentOf(r);
    return p && p->CompareTag(tag);
}
// The name alone is not enough: the renderer must also be a sphere and have a "Body" under the
// same parent.
bool IsRacerHead(const MeshRenderer& r) {
    if (r.Object().Name() != "Head" || r.mesh.primitive != PrimitiveMesh::Sphere) return false;
    const SceneObject* p = ParentOf(r);
    return p && p->Find("Body");
}
bool DeadRacer(const MeshRenderer& head) {
    const SceneObject* model = ParentOf(head);
    // A head without a parent, or whose parent has no animator, counts as alive.
    const Animator* a = model ? model->GetComponent<Animator>() : nullptr;
    return a && a->IsInState("Death");
}

// The tests run from top to bottom and the first match wins. An empty answer means that no model
// here fits. A mesh that already carries a generated id is left alone before the names are looked
// at.
ModelLibrary::Dressing Dress(const MeshRenderer& r) {
    const MeshDesc& d = r.mesh;
    if (!d.generatedId.empty()) return {};
    if (IsRacerHead(r)) return {DeadRacer(r) ? "racer/headDead" : "racer/head", d.size};
    if (ParentTagged(r, "ChestKey") && r.Object().Name() == "Model") return {"prop/key", Vec3(1.0f)};
    if (r.Object().Name() == "Blade") {
        const SceneObject* model = ParentOf(r);
        // The key model already includes the blade, so this part gets a model without faces. An
        // empty answer would not replace the blade's own shape, and it would show through the key.
        if (model && model->Parent() && model->Parent()->CompareTag("ChestKey"))
            return {"prop/nothing", Vec3(1.0f)};   // in the key model
    }
    if (d.primitive == PrimitiveMesh::Cylinder && r.Object().Name() == "Model") {
        // The width stands in for the height too, because these models have their real height
        // built in at unit diameter. A pad 2 wide, 0.1 thick and 2 deep gives a scale of 2, 2, 2
        // and is not squashed flat.
        const Vec3 round(d.size.x, d.size.x, d.size.z);
        if (ParentTagged(r, "Trampoline")) return {"prop/trampoline", round};
        if (ParentTagged(r, "Fan")) return {"prop/fan", round};
        if (ParentTagged(r, "Magnet")) return {"prop/magnet", round};
    }
    // A search limited to position 0 tests how the name starts: "Coins 3" fits, "Old Coins 3" does
    // not.
    if (d.primitive == PrimitiveMesh::Cylinder && r.Object().Name().rfind("Coins ", 0) == 0)
        return {"prop/coins", d.size};
    // The chest must carry an Animator itself. Its scale is 1 because ChestBody is built at full
    // size.
    if (d.primitive == PrimitiveMesh::Box && r.Object().Name() == "Chest" && r.Object().GetComponent<Animator>())
        return {"prop/chestBody", Vec3(1.0f)};
    if (d.primitive == PrimitiveMesh::Quad && ParentTagged(r, "Magnet")) {
        const std::string& n = r.Object().Name();
        // A quad is flat but the badge has depth, so the width is used for the third axis and the
        // disc keeps its proportions.
        const Vec3 disc(d.size.x, d.size.y, d.size.x);
        if (n == "Free") return {"prop/badgeFree", disc};
        if (n == "Ad") return {"prop/badgeAd", disc};
        if (n == "Loading") return {"prop/badgeLoading", disc};
    }
    return {};
}

}   // namespace

void GameModels::Register(ModelLibrary& library) {
    // Hat 0 is the bare head: it has a model like the others, but one without faces.
    library.Register("hat/0", [] { return MeshData{}; });
    library.Register("hat/1", Cap);
    library.Register("hat/2", Cone);
    library.Register("hat/3", Crown);
    library.Register("hat/4", TopHat);
    library.Register("hat/5", Helmet);
    library.Register("hat/6", Horns);
    library.Register("hat/7", Halo);
    // The number is captured by value, so each builder keeps its own look even if it runs after
    // the loop has ended.
    for (int i = 0; i < 5; ++i) library.Register("brick/" + std::to_string(i), [i] { return BrickLook(i); });
    library.Register("racer/head", [] { return Head(false); });
    library.Register("racer/headDead", [] { return Head(true); });
    library.Register("racer/leg", Leg);
    library.Register("racer/hand", [] { return Smooth(MeshBuilder::Sphere(Vec3(0.17f), 8, 6)); });
    library.Register("racer/foot", [] { return Smooth(MeshBuilder::Sphere(Vec3(0.2f, 0.12f, 0.3f), 8, 6)); });
    library.Register("booster/shield", ShieldBubble);
    library.Register("booster/magnet", HorseshoeMagnet);
    library.Register("booster/magnetRing", MagnetRing);
    library.Register("booster/fist", Glove);
    library.Register("prop/trampoline", Trampoline);
    library.Register("prop/fan", Fan);
    library.Register("prop/magnet", MagnetPad);
    library.Register("prop/coins", CoinStack);
    library.Register("prop/chestBody", ChestBody);
    library.Register("prop/chestLid", ChestLid);
    library.Register("prop/key", Key);
    library.Register("prop/guideArrow", GuideArrow);
    library.Register("prop/nothing", [] { return MeshData{}; });
    library.Register("prop/badgeFree", [] { return Badge(0); });
    library.Register("prop/badgeAd", [] { return Badge(1); });
    library.Register("prop/badgeLoading", [] { return Badge(2); });
    // The ids Dress can return are registered above; a new one needs its model added there as
    // well.
    library.AddDressingRule(Dress);
}

}   // namespace br
