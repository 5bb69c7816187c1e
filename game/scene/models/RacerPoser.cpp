/*
 * Poses a racer from its animator's state and draws the limbs that go with it. PoseOf works out a
 * state's pose from its inputs alone; Current blends it with what was shown before and keeps the
 * result per animator. PartPose and Extras both ask Current, so at one game time the body, head
 * and limbs share one pose whichever is called first. Hands follow the posed body, feet stay in
 * the model's space, and the legs are stretched between the two.
 */
#include "game/scene/models/RacerPoser.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace br {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kNeckHeight = 1.28f;   // where the head meets the body (capsule height 1.6)

float Smooth(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return k * k * (3.0f - 2.0f * k);
}

RacerPoser::Pose Mix(const RacerPoser::Pose& a, const RacerPoser::Pose& b, float k) {
    RacerPoser::Pose p;
    p.lift = a.lift + (b.lift - a.lift) * k;
    p.pitch = a.pitch + (b.pitch - a.pitch) * k;
    p.roll = a.roll + (b.roll - a.roll) * k;
    p.squash = a.squash + (b.squash - a.squash) * k;
    p.nod = a.nod + (b.nod - a.nod) * k;
    for (int i = 0; i < 2; ++i) {
        p.hands[i] = glm::mix(a.hands[i], b.hands[i], k);
        p.feet[i] = glm::mix(a.feet[i], b.feet[i], k);
    }
    return p;
}

const MeshRenderer* BodyRenderer(const Animator& a) {
    const SceneObject* body = a.Object().Find("Body");
    return body ? body->GetComponent<MeshRenderer>() : nullptr;
}

}   // namespace

bool RacerPoser::Poses(const Animator& animator) const {
    const AnimatorController* c = animator.Controller();
    return c && c->FindState("Walk") >= 0 && c->FindState("Victory") >= 0 && animator.Object().Find("Body") != nullptr;
}

RacerPoser::Pose RacerPoser::PoseOf(std::string_view state, float t, double time) {
    Pose p;
    // Wrapped while still a double, since a float holding a long running time would be too coarse
    // for smooth waves.
    const float g = static_cast<float>(std::fmod(time, 1000.0));
    if (state == "Walk") {
        const float phase = kTau * 2.4f * t;
        const float s = std::sin(phase), c = std::cos(phase);
        p.lift = 0.05f * std::abs(s);
        p.pitch = 6.0f;
        p.roll = 4.0f * s;
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? 1.0f : -1.0f;   // the feet step in turn, the hands swing against them
            p.feet[i].z = 0.24f * s * side;
            // The cosine is the rate of the sine that moves the foot along z, so a foot lifts only
            // while it swings forwards and stays at 0.06 while it moves back.
            p.feet[i].y = 0.06f + 0.13f * std::max(0.0f, c * side);
            p.hands[i].z = -0.2f * s * side;
        }
    } else if (state == "ClimbLadder" || state == "IdleLadder") {
        // A zero phase holds the climb's middle position: both hands at 1.05, both feet at 0.12.
        const float phase = state == "ClimbLadder" ? kTau * 1.8f * t : 0.0f;
        const float s = std::sin(phase);
        p.pitch = 12.0f;
        for (int i = 0; i < 2; ++i) {
            const float side = i == 0 ? 1.0f : -1.0f;
            p.hands[i] = Vec3(side < 0 ? 0.3f : -0.3f, 1.05f + 0.12f * s * side, 0.28f);
            // The opposite sign to the hand's, so the foot on a side goes down as its hand reaches
            // up.
            p.feet[i].y = 0.12f - 0.08f * s * side;
            p.feet[i].z = 0.12f;
        }
    } else if (state == "Slide") {
        p.pitch = -25.0f;
        p.lift = 0.05f;
        p.hands[0] = Vec3(-0.48f, 0.85f, -0.05f);
        p.hands[1] = Vec3(0.48f, 0.85f, -0.05f);
        p.feet[0] = Vec3(-0.12f, 0.1f, 0.22f);
        p.feet[1] = Vec3(0.12f, 0.1f, 0.22f);
    } else if (state == "Fall") {
        const float wave = std::sin(g * 11.0f);
        p.roll = 5.0f * std::sin(g * 6.0f);
        p.hands[0] = Vec3(-0.4f, 1.25f + 0.08f * wave, 0.0f);
        p.hands[1] = Vec3(0.4f, 1.25f - 0.08f * wave, 0.0f);
        p.feet[0] = Vec3(-0.13f, 0.0f, 0.06f * std::sin(g * 8.0f));
        p.feet[1] = Vec3(0.13f, 0.0f, -0.06f * std::sin(g * 8.0f));
    } else if (state == "StandUp") {
        const float k = Smooth(t / 0.5f);
        // Starts tipped 70 degrees back and is upright after half a second; at 0.25 s k is 0.5 and
        // the pitch -35.
        p.pitch = -70.0f * (1.0f - k);
        p.hands[0] = Vec3(-0.38f, 0.3f + 0.25f * k, 0.1f);
        p.hands[1] = Vec3(0.38f, 0.3f + 0.25f * k, 0.1f);
    } else if (state == "SadIdle") {
        p.pitch = 8.0f;
        p.nod = 25.0f;
        p.squash = 0.96f + 0.01f * std::sin(g * 1.5f);
        p.hands[0] = Vec3(-0.3f, 0.38f, 0.06f);
        p.hands[1] = Vec3(0.3f, 0.38f, 0.06f);
    } else if (state == "Victory") {
        const float hop = std::abs(std::sin(kTau * 1.6f * t));
        p.lift = 0.3f * hop;
        p.squash = 1.0f + 0.04f * (hop - 0.5f);
        const float wave = std::sin(kTau * 3.2f * t);
        p.hands[0] = Vec3(-0.42f, 1.3f + 0.06f * wave, 0.0f);
        p.hands[1] = Vec3(0.42f, 1.3f - 0.06f * wave, 0.0f);
        // The same 0.3 as the body's lift, so the feet leave the ground with it instead of the
        // legs stretching.
        for (Vec3& f : p.feet) f.y = 0.05f + 0.3f * hop;
    } else if (state == "Death") {
        // The game already tips the model; the pose lays it the rest of the way, limbs spread.
        p.pitch = 45.0f;
        p.hands[0] = Vec3(-0.5f, 0.6f, 0.0f);
        p.hands[1] = Vec3(0.5f, 0.6f, 0.0f);
        p.feet[0] = Vec3(-0.22f, 0.05f, 0.0f);
        p.feet[1] = Vec3(0.22f, 0.05f, 0.0f);
    } else {   // Idle and anything unknown: breathing
        p.squash = 1.0f + 0.015f * std::sin(g * 2.4f);
        p.hands[0].y += 0.01f * std::sin(g * 2.4f);
        p.hands[1].y += 0.01f * std::sin(g * 2.4f);
    }
    return p;
}

Mat4 RacerPoser::LegTransform(const Mat4& torso, const Vec3& foot, int side) {
    const Vec3 hip = Vec3(torso * Vec4(kHipWidth * (side == 0 ? -1.0f : 1.0f), kHipHeight, 0.0f, 1.0f));
    const Vec3 ankle = foot + Vec3(0.0f, 0.04f, 0.0f);
    const Vec3 down = ankle - hip;
    // The floor keeps the division below finite when the ankle lands on the hip.
    const float length = std::max(glm::length(down), 0.01f);
    // Turn the leg's -y onto the hip-to-ankle line, then stretch it to reach.
    const Vec3 axis = down / length;
    const Vec3 from(0.0f, -1.0f, 0.0f);
    const Vec3 c = glm::cross(from, axis);
    const float d = glm::dot(from, axis);
    Mat4 turn(1.0f);
    // A line parallel to the leg gives no cross product to turn about, and normalizing zero would
    // spoil the matrix. Straight down needs no turn; straight up takes a half turn about x.
    if (glm::length(c) > 1e-5f)
        turn = glm::rotate(Mat4(1.0f), std::atan2(glm::length(c), d), glm::normalize(c));
    else if (d < 0.0f)
        turn = glm::rotate(Mat4(1.0f), glm::radians(180.0f), Vec3(1.0f, 0.0f, 0.0f));
    // Applied right to left: stretch along y, turn, then move to the hip. In the default pose the
    // hip is at 0.42 and the ankle at 0.09, so the leg is 0.33 long.
    return glm::translate(Mat4(1.0f), hip) * turn * glm::scale(Mat4(1.0f), Vec3(1.0f, length, 1.0f));
}

Mat4 RacerPoser::BodyTransform(const Pose& p) {
    Mat4 m = glm::translate(Mat4(1.0f), Vec3(0.0f, p.lift, 0.0f));
    m = glm::rotate(m, glm::radians(p.pitch), Vec3(1.0f, 0.0f, 0.0f));
    // Negated because a positive turn about z tips the top towards -x, the left.
    m = glm::rotate(m, glm::radians(-p.roll), Vec3(0.0f, 0.0f, 1.0f));
    // Widening by the inverse root keeps the volume: a squash of 0.96 gives sides of about 1.02.
    const float side = 1.0f / std::sqrt(std::max(p.squash, 0.1f));
    return glm::scale(m, Vec3(side, p.squash, side));
}

const RacerPoser::Pose& RacerPoser::Current(const Animator& a, double time) {
    Record& r = _records[&a];
    // Records are keyed by address, which a later animator may reuse; a different object id starts
    // a fresh record, so no blend comes from another racer.
    if (r.object != a.Object().Id()) {
        r = Record();
        r.object = a.Object().Id();
    }
    if (r.computedAt == time && !r.state.empty()) return r.last;
    const std::string& state = a.CurrentState();
    if (state != r.state) {
        if (!r.state.empty()) {
            // Takes the pose as last shown, even halfway through a blend, so a quick second change
            // doesn't jump.
            r.from = r.last;
            r.changedAt = time;
        }
        r.state = state;
    }
    Pose p = PoseOf(state, a.StateTime(), time);
    // A first state leaves changedAt negative and shows at once. Otherwise, 0.075 s after a
    // change, the old and new poses count half each.
    const float k = r.changedAt < 0.0 ? 1.0f : Smooth(static_cast<float>((time - r.changedAt) / kBlendSeconds));
    r.last = k < 1.0f ? Mix(r.from, p, k) : p;
    r.computedAt = time;
    // Racers come and go with the levels; forget the ones that went now and then.
    if (_records.size() > 256) _records.clear();
    return r.last;
}

Mat4 RacerPoser::PartPose(const Animator& a, const SceneObject& part, double time) {
    const Pose& p = Current(a, time);
    const Mat4 body = BodyTransform(p);
    if (part.Name() == "Head") {
        const Vec3 neck(0.0f, kNeckHeight, 0.0f);
        // Nods about the neck, so the head stays joined to the body at that point.
        return body * glm::translate(Mat4(1.0f), neck) *
            glm::rotate(Mat4(1.0f), glm::radians(p.nod), Vec3(1.0f, 0.0f, 0.0f)) * glm::translate(Mat4(1.0f), -neck);
    }
    return body;
}

void RacerPoser::Extras(const Animator& a, double time, std::vector<PoseExtra>& out) {
    // Asked for before the visibility check, so the blend keeps up while the body is hidden.
    const Pose& p = Current(a, time);
    const MeshRenderer* body = BodyRenderer(a);
    if (!body || !body->IsVisible()) return;
    // Without a material the limbs are shaded from white.
    const Vec4 colour =
        body->materials.empty() || !body->materials[0] ? Vec4(1.0f) : body->materials[0]->mainColor.ToVec4();
    const Mat4 torso = BodyTransform(p);
    for (int i = 0; i < 2; ++i) {
        out.push_back({"racer/hand", torso * glm::translate(Mat4(1.0f), p.hands[i]), Vec4(Vec3(colour) * 0.85f, 1.0f)});
        // Feet stay on the ground unless the whole racer hops.
        out.push_back({"racer/foot", glm::translate(Mat4(1.0f), p.feet[i]), Vec4(Vec3(colour) * 0.55f, 1.0f)});
        out.push_back({"racer/leg", LegTransform(torso, p.feet[i], i), Vec4(Vec3(colour) * 0.7f, 1.0f)});
    }
}

}   // namespace br
