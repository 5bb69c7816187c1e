#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/MathUtil.h"
#include "platform/render/models/ProceduralPoser.h"
#include "platform/scene/ObjectId.h"

namespace br {

// The racers' animation states played as procedural poses of the
// racer's model: walking bounces and sways with swinging hands and legs that step, climbing
// reaches up the ladder, sliding leans back, falling waves its arms, standing up rises from
// the ground, the sad idle hangs its head, victory hops with raised arms, death lies flat.
// A change of state blends over a short moment. Only what is drawn moves; the racer's
// objects keep the transforms the game gives them.
class RacerPoser : public ProceduralPoser {
public:
    // A pose in the model's space: the body's lift and turn, the head's nod, hands and feet.
    struct Pose {
        float lift = 0.0f;
        float pitch = 0.0f;   // degrees, forwards
        float roll = 0.0f;    // degrees, to the right
        float squash = 1.0f;
        float nod = 0.0f;   // the head's extra pitch, degrees
        Vec3 hands[2]{{-0.34f, 0.55f, 0.02f}, {0.34f, 0.55f, 0.02f}};
        Vec3 feet[2]{{-0.12f, 0.05f, 0.0f}, {0.12f, 0.05f, 0.0f}};
    };
    static constexpr float kBlendSeconds = 0.15f;
    // Where the legs hang from the body, in the model's space before the body's pose.
    static constexpr float kHipHeight = 0.42f;
    static constexpr float kHipWidth = 0.12f;

    bool Poses(const Animator& animator) const override;
    Mat4 PartPose(const Animator& animator, const SceneObject& part, double time) override;
    void Extras(const Animator& animator, double time, std::vector<PoseExtra>& out) override;

    // The pose of a state `stateTime` seconds in, at game time `time`.
    static Pose PoseOf(std::string_view state, float stateTime, double time);
    // The body's transform in the model's space for a pose.
    static Mat4 BodyTransform(const Pose& pose);
    // A leg from the posed body's hip on `side` (0 left, 1 right) down to `foot`: the unit leg
    // model (hip at its origin, reaching to y = -1) turned and stretched to meet the foot.
    static Mat4 LegTransform(const Mat4& torso, const Vec3& foot, int side);

private:
    struct Record {
        ObjectId object;
        std::string state;
        Pose from;   // what was shown when the state changed
        Pose last;
        double changedAt = -1.0;
        double computedAt = -1.0;
    };
    const Pose& Current(const Animator& animator, double time);
    std::unordered_map<const Animator*, Record> _records;
};

}   // namespace br
