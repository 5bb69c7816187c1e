#pragma once

// Single-precision trigonometry computed in double precision with basic arithmetic only, so that
// every build gets the same bits: the C library's own versions differ between glibc and the
// WebAssembly build's musl (and between glibc's code paths for different CPUs) in the last bit,
// and races that feed those bits back into the physics part after a few seconds. Results are
// the correctly rounded value except in very rare cases; arguments far beyond any game angle
// (|x| > 1.6e6 radians) keep the same bits everywhere but lose precision.
//
// TrigLibm.cpp makes these the program's sinf, cosf, sincosf, tanf, asinf, acosf, atanf and
// atan2f, so Bullet and Detour, which call the C library, get them too.

// Kept out of the header so the C library's declarations never meet the definitions there.
namespace br::trig {

float Sin(float x);
float Cos(float x);
void SinCos(float x, float& sine, float& cosine);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);

}   // namespace br::trig
