#pragma once
#include <string>
#include <string_view>

namespace br {

// Which GLSL the shaders are compiled as. One source serves both: the body is written in the
// common subset of GLSL 3.30 core and GLSL ES 3.00, and only the version line and the ES
// precision lines differ.
enum class GlslDialect { Core330, Es300 };

// A linked vertex + fragment program. Needs a current GL context for everything but Source.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // The full text handed to the compiler: the dialect's header, then `body`.
    static std::string Source(GlslDialect dialect, std::string_view body);

    // Compiles and links; on failure keeps the previous program and describes the problem
    // (stage, the compiler's log) in `error`.
    bool Build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody, GlslDialect dialect,
               std::string& error);
    unsigned Program() const { return _program; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned _program = 0;
};

}   // namespace br
