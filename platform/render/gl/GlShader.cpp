/*
 * Builds GL programs from GLSL bodies. Build puts the dialect's header before each body, compiles
 * both stages through CompileStage, links them, and replaces the held program only once the link
 * has succeeded. Uniform and Use then act on whichever program is held, so a failed rebuild leaves
 * the last working one in use.
 */
#include "platform/render/gl/GlShader.h"

#include <vector>

#include "platform/render/gl/Gl.h"

namespace br {
namespace {

// Returns 0 on failure, which GL never hands out as a shader name, and writes `log` only then. On
// success the caller owns the shader and must delete it.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log) {
    const GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the closing zero. Keeping at least one zeroed char makes
        // the buffer a valid empty string when the driver has no log.
        std::vector<char> buffer(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, buffer.data());
        log = buffer.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}   // namespace

GlShader::~GlShader() {
    if (_program) glDeleteProgram(_program);
}

std::string GlShader::Source(GlslDialect dialect, std::string_view body) {
    std::string out = dialect == GlslDialect::Es300
        ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
        : "#version 330 core\n";
    // Restarts the line count after the header, so line numbers in the compiler's log refer to the
    // body in either dialect.
    out += "#line 1\n";
    out += body;
    return out;
}

bool GlShader::Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                     GlslDialect dialect, std::string& error) {
    std::string log;
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, Source(dialect, vertexBody), log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, Source(dialect, fragmentBody), log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so the stages live as long as the program and
    // go with it, on the failed path too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buffer(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(program, len, nullptr, buffer.data());
        error = std::string(name) + " link: " + buffer.data();
        glDeleteProgram(program);
        return false;
    }
    // Locations taken from the old program mean nothing in the new one, so look them up again
    // after a rebuild.
    if (_program) glDeleteProgram(_program);
    _program = program;
    return true;
}

// -1 also comes back for a name the linked program does not use; glUniform calls ignore that
// location.
int GlShader::Uniform(const char* name) const { return _program ? glGetUniformLocation(_program, name) : -1; }

// Before the first successful Build this binds program 0, which means no program.
void GlShader::Use() const { glUseProgram(_program); }

}   // namespace br
