// The renderer's desktop shaders as an OpenGL ES 3.0 (WebGL 2) context takes them.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/gl/gl_shader_dialect.h"
#include "platform/render/gl/gl_shaders.h"

namespace tg {
namespace {

// GLSL wants the version line first, so the precisions follow it. ES fragment shaders have no
// default precision for float or sampler2DShadow, and would not compile without them.
TEST(ShaderDialect, EveryShaderGetsTheEsVersionAndPrecisionsAndIsOtherwiseTheSame) {
  const char* const shaders[] = {gl::kLitVertex,    gl::kLitFragment,    gl::kShadowVertex, gl::kShadowFragment,
                                 gl::kEffectVertex, gl::kEffectFragment, gl::kScreenVertex, gl::kScreenFragment};
  for (const char* source : shaders) {
    const std::string desktop = source;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The substr below relies on it to cut off exactly the version line.
    ASSERT_EQ(desktop.rfind("#version 330 core\n", 0), 0u) << "every shader starts with its version line";
    EXPECT_EQ(gl::shaderSourceForContext(source, false), desktop);
    const std::string es = gl::shaderSourceForContext(source, true);
    const std::string head =
        "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
        "precision highp sampler2DShadow;\n";
    ASSERT_EQ(es.rfind(head, 0), 0u) << es.substr(0, 200);
    EXPECT_EQ(es.substr(head.size()), desktop.substr(std::string("#version 330 core\n").size()));
    // The search starts at 1 to step over the version line at 0, so a desktop line left behind
    // would be found.
    EXPECT_EQ(es.find("#version", 1), std::string::npos) << "one version line";
  }
}

}  // namespace
}  // namespace tg
