#pragma once
#include <string>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace br {

// A burst or stream of particles (hits, celebrations, upgrades). The look is the renderer's,
// by name; this holds whether it plays and for how long it has.
class ParticleEffect : public Component {
public:
    std::string effect;   // the look: "confetti", "hit", "upgrade"...
    Color color = Color::White();
    float duration = 1.0f;   // seconds of one run
    bool loop = false;
    bool playOnEnable = true;   // an effect placed hidden starts when its object is shown

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    float Time() const { return _time; }   // seconds into the current run

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame(float dt) override;

private:
    bool _playing = false;
    float _time = 0.0f;
};

}   // namespace br
