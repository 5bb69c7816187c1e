/*
 * Builds a RacerConfig from the settings in racers.json. From starts with a default-constructed
 * config and passes each field's current value as the fallback, so the defaults live in the struct
 * alone. Values are checked as they are read, and the rule tying height to radius runs once both
 * are set. The code relies on Fail not returning, as nothing after a failed check handles the bad
 * value.
 */
#include "game/characters/RacerConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/resources/ConfigFile.h"

namespace br {

namespace {

// The negated comparison also rejects NaN, which compares false with everything, along with zero
// and negatives.
float Positive(const ConfigFile& file, const char* key, float fallback) {
    const double v = file.Number(key, fallback);
    if (!(v > 0.0)) file.Fail(key, "must be greater than 0");
    return static_cast<float>(v);
}

float NotNegative(const ConfigFile& file, const char* key, float fallback) {
    const double v = file.Number(key, fallback);
    if (!(v >= 0.0)) file.Fail(key, "must not be negative");
    return static_cast<float>(v);
}

// A null value gives the whole fallback; otherwise all three components must be supplied, since
// none is filled in from the fallback.
Vec3 Vector(const ConfigFile& file, const char* key, Vec3 fallback) {
    const nlohmann::json& v = file.Value(key);
    if (v.is_null()) return fallback;
    if (!v.is_array() || v.size() != 3) file.Fail(key, "must be an array of three numbers");
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const nlohmann::json& e = v[static_cast<std::size_t>(i)];
        // is_number has to come first: get<double> on a string or object would throw the JSON
        // library's own type error, which does not name the setting.
        if (!e.is_number() || !(std::abs(e.get<double>()) <= ConfigFile::kMaxNumber))
            file.Fail(key, "must be an array of three numbers between -1e9 and 1e9");
        out[i] = e.get<float>();
    }
    return out;
}

}   // namespace

RacerConfig RacerConfig::From(const ConfigFile& file) {
    RacerConfig c;
    c.capsuleRadius = Positive(file, "capsuleRadius", c.capsuleRadius);
    c.capsuleHeight = Positive(file, "capsuleHeight", c.capsuleHeight);
    // The two round caps alone take up twice the radius. With the default height of 1.6, a file
    // that sets only capsuleRadius to 0.9 fails here, because 1.8 is more than 1.6.
    if (c.capsuleHeight < 2.0f * c.capsuleRadius) file.Fail("capsuleHeight", "must be at least twice capsuleRadius");
    c.mass = Positive(file, "mass", c.mass);
    c.brickHolderPosition = Vector(file, "brickHolderPosition", c.brickHolderPosition);
    c.agentRadius = Positive(file, "agentRadius", c.agentRadius);
    c.agentHeight = Positive(file, "agentHeight", c.agentHeight);
    c.agentAcceleration = Positive(file, "agentAcceleration", c.agentAcceleration);
    c.agentAngularSpeed = Positive(file, "agentAngularSpeed", c.agentAngularSpeed);
    c.agentStoppingDistance = NotNegative(file, "agentStoppingDistance", c.agentStoppingDistance);
    c.agentAutoBraking = file.Bool("agentAutoBraking", c.agentAutoBraking);
    c.cameraDistance = Vector(file, "cameraDistance", c.cameraDistance);
    c.cameraFieldOfView = Positive(file, "cameraFieldOfView", c.cameraFieldOfView);
    if (c.cameraFieldOfView >= 180.0f) file.Fail("cameraFieldOfView", "must be below 180");
    c.hitSound = file.String("hitSound", c.hitSound);
    c.fallSound = file.String("fallSound", c.fallSound);
    c.positiveGateSound = file.String("positiveGateSound", c.positiveGateSound);
    c.negativeGateSound = file.String("negativeGateSound", c.negativeGateSound);
    c.trampolineSound = file.String("trampolineSound", c.trampolineSound);
    c.fanSound = file.String("fanSound", c.fanSound);
    c.slideSound = file.String("slideSound", c.slideSound);
    c.pickupSound = file.String("pickupSound", c.pickupSound);
    c.dropSound = file.String("dropSound", c.dropSound);
    c.pickupBoosterSound = file.String("pickupBoosterSound", c.pickupBoosterSound);
    return c;
}

RacerConfig RacerConfig::Load(const std::filesystem::path& configDir) {
    return From(ConfigFile::Load(configDir / "racers.json"));
}

}   // namespace br
