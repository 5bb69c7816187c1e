/*
 * Checks that one set of shader bodies serves both desktop OpenGL and OpenGL ES, and that a failed
 * build leaves a working shader as it was. The header test compares strings only; the other two
 * compile on a real context from the window fixture. The ES test makes a second context current,
 * so it must hand the fixture's own back on each way out.
 */
#include <SDL.h>

#include "platform/render/gl/Gl.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/Shaders.h"
#include "tests/support/WindowTest.h"

namespace br::test {
namespace {

// The views do not own their text, so the sources must outlive the pair.
struct Pair {
    const char* name;
    std::string_view vertex, fragment;
};

// A shader pair is tried on ES only if it is listed here; the name ends up in build errors.
std::vector<Pair> AllShaders() {
    return {{"mesh", Shaders::MeshVertex(), Shaders::MeshFragment()},
            {"depth", Shaders::DepthVertex(), Shaders::DepthFragment()},
            {"outline", Shaders::OutlineVertex(), Shaders::OutlineFragment()},
            {"color", Shaders::ColorVertex(), Shaders::ColorFragment()},
            {"particle", Shaders::ParticleVertex(), Shaders::ParticleFragment()},
            {"sky", Shaders::SkyVertex(), Shaders::SkyFragment()}};
}

TEST(ShaderSource, OneBodyTwoHeaders) {
    const std::string core = GlShader::Source(GlslDialect::Core330, "void main() {}\n");
    const std::string es = GlShader::Source(GlslDialect::Es300, "void main() {}\n");
    // rfind from position 0 can match only at the very start, where GLSL wants its #version line.
    EXPECT_EQ(core.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    // ES has no default float precision in fragment shaders, nor any for shadow samplers.
    EXPECT_NE(es.find("precision highp float;"), std::string::npos);
    EXPECT_NE(es.find("precision highp sampler2DShadow;"), std::string::npos);
    EXPECT_EQ(core.find("precision"), std::string::npos);
    EXPECT_NE(core.find("void main() {}"), std::string::npos);
    EXPECT_NE(es.find("void main() {}"), std::string::npos);
}

using ShaderTest = WindowTest;

// The same bodies build as GLSL ES 3.00 on an OpenGL ES 3.0 context (what a phone offers).
TEST_F(ShaderTest, EveryShaderAlsoBuildsAsGlslEs300) {
    // SDL keeps these attributes globally and reads them when a window and context are created, so
    // they are reset and set first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // A machine without ES support skips the test instead of failing it.
    if (!context) {
        SDL_DestroyWindow(window);
        SDL_GL_MakeCurrent(Win().GetWindow().Handle(), Win().GetWindow().GlContext());
        GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << SDL_GetError();
    }
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES"), std::string::npos) << version;
    for (const Pair& p : AllShaders()) {
        // Declared inside the loop, so each shader is gone before its context is deleted.
        GlShader shader;
        std::string error;
        EXPECT_TRUE(shader.Build(p.name, p.vertex, p.fragment, GlslDialect::Es300, error)) << error;
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_GL_MakeCurrent(Win().GetWindow().Handle(), Win().GetWindow().GlContext());
}

TEST_F(ShaderTest, ABrokenShaderSaysWhichStageAndKeepsTheOldProgram) {
    GlShader shader;
    std::string error;
    ASSERT_TRUE(
        shader.Build("color", Shaders::ColorVertex(), Shaders::ColorFragment(), Win().GetWindow().Dialect(), error))
        << error;
    // The next build reuses this object with a good vertex stage, so the error must name the
    // fragment stage and the program id must not change.
    const unsigned program = shader.Program();
    EXPECT_FALSE(shader.Build("broken", Shaders::ColorVertex(), "void main() { undefinedThing(); }\n",
                              Win().GetWindow().Dialect(), error));
    EXPECT_NE(error.find("broken fragment shader"), std::string::npos) << error;
    EXPECT_EQ(shader.Program(), program);
}

}   // namespace
}   // namespace br::test
