#pragma once
// The renderer's shaders are written once, in desktop GLSL 3.30 core. An OpenGL ES 3.0
// context (WebGL 2 in a browser) takes GLSL ES 3.00, which differs from them only in its
// version line and in needing default precisions; this is the one place that turns one into
// the other.
#include <string>

namespace tg::gl {

// Whether the current context is OpenGL ES (its GL_VERSION says so).
bool contextIsOpenGlEs();

// `source` as the context takes it: unchanged for desktop OpenGL; for OpenGL ES its
// "#version 330 core" line becomes "#version 300 es" followed by high-precision defaults for
// floats, integers and the samplers the shaders use.
std::string shaderSourceForContext(const char* source, bool openGlEs);

}  // namespace tg::gl
