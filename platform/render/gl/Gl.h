#pragma once
// The OpenGL entry points for the window half. Mesa's libGL exports every core function, so
// the prototypes of glext.h (GL_GLEXT_PROTOTYPES, set by the build) are all the loading needed.
// The web's WebGL 2 is OpenGL ES 3.0, whose header Emscripten has.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
