/*
 * Keeps the clock of a particle run, started by Play or on enabling, and rewound to zero by Stop
 * or disabling.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

namespace br {

void ParticleEffect::Play() {
    _playing = true;
    _time = 0.0f;
}

void ParticleEffect::Stop() {
    _playing = false;
    _time = 0.0f;
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() { Stop(); }

void ParticleEffect::OnFrame(float dt) {
    if (!_playing) return;
    _time += dt;
    if (_time < duration) return;
    // Keeps the overshoot: a 1 s loop at 1.25 continues at 0.25. A zero duration stops instead, as
    // fmod by zero gives NaN.
    if (loop && duration > 0.0f)
        _time = std::fmod(_time, duration);
    else
        Stop();
}

}   // namespace br
