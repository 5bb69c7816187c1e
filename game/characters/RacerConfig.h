#pragma once
#include <filesystem>
#include <string>

#include "platform/core/MathUtil.h"

namespace br {

class ConfigFile;

// The racers' editor values from assets/config/racers.json: body, navigation agent, camera
// and the names of their sound clips. Missing keys keep these defaults.
struct RacerConfig {
    // Body: a standing capsule whose bottom is at the racer's position.
    float capsuleRadius = 0.3f;
    float capsuleHeight = 1.6f;
    float mass = 1.0f;
    // The column of carried bricks starts here (racer's local space) and grows along local up.
    Vec3 brickHolderPosition{0.0f, 0.55f, -0.4f};

    // Opponents' navigation agents.
    float agentRadius = 0.3f;
    float agentHeight = 1.6f;
    float agentAcceleration = 40.0f;
    float agentAngularSpeed = 720.0f;
    float agentStoppingDistance = 0.0f;
    bool agentAutoBraking = false;   // keep running speed up to each target

    // The camera's offset from the player's racer.
    Vec3 cameraDistance{0.0f, 9.0f, -8.0f};
    float cameraFieldOfView = 60.0f;

    // Sound clip names in the sound library; a missing clip plays nothing.
    std::string hitSound = "hit";
    std::string fallSound = "fall";
    std::string positiveGateSound = "gatePositive";
    std::string negativeGateSound = "gateNegative";
    std::string trampolineSound = "trampoline";
    std::string fanSound = "fan";
    std::string slideSound = "slide";
    std::string pickupSound = "pickup";
    std::string dropSound = "drop";
    std::string pickupBoosterSound = "booster";

    // Throws ConfigError naming the setting that cannot be used.
    static RacerConfig From(const ConfigFile& file);
    // <configDir>/racers.json
    static RacerConfig Load(const std::filesystem::path& configDir);
};

}   // namespace br
