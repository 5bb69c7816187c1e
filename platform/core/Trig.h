#pragma once

// Single-precision trigonometry computed in double precision with basic arithmetic only, so that
// every build gets the same bits: the C library's own versions differ between glibc and the
// WebAssembly build's musl (and between glibc's code paths for different CPUs) in the last bit
// for some angles, and a race that meets one parts a few seconds later. Results are
// the correctly rounded value except in very rare cases; arguments far beyond any game angle
// (|x| > 1.6e6 radians) keep the same bits everywhere but lose precision.
//
// TrigLibm.cpp makes these the program's sinf, cosf, sincosf, tanf, asinf, acosf, atanf and
// atan2f, so Bullet and Detour, which call the C library, get them too.

// No includes: TrigLibm.cpp, which defines the C names, must not see the C library's headers.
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
