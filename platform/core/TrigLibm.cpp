// The program's own sinf, cosf, sincosf, tanf, asinf, acosf, atanf and atan2f. Defined in the
// executable, they take the place of the C library's for every caller: our code, the Bullet and
// Detour libraries linked statically (the web build) and the shared ones (a native build, where
// a definition in the executable comes first in the dynamic linker's search). The link asks for
// this file by name (platform/CMakeLists.txt), so a program that never calls them itself, whose
// libraries do, gets them too.
//
// No C library header here: its declarations differ between libraries (noexcept or not).

#include "platform/core/Trig.h"

extern "C" {

// The symbol the link asks for, so that this file is always part of the program.
int br_trig_linked = 1;

float sinf(float x) { return br::trig::Sin(x); }
float cosf(float x) { return br::trig::Cos(x); }
void sincosf(float x, float* sine, float* cosine) { br::trig::SinCos(x, *sine, *cosine); }
float tanf(float x) { return br::trig::Tan(x); }
float asinf(float x) { return br::trig::Asin(x); }
float acosf(float x) { return br::trig::Acos(x); }
float atanf(float x) { return br::trig::Atan(x); }
float atan2f(float y, float x) { return br::trig::Atan2(y, x); }
}
