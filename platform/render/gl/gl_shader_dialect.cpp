/*
 * Adapts desktop GLSL source to an OpenGL ES context by swapping its version line, with the
 * context's kind passed in by the caller.
 */
#include "platform/render/gl/gl_shader_dialect.h"

#include <epoxy/gl.h>

#include <cstring>

namespace tg::gl {

bool contextIsOpenGlEs() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // The version string is null without a current context, which then counts as desktop.
  return version && std::strstr(version, "OpenGL ES") != nullptr;
}

std::string shaderSourceForContext(const char* source, bool openGlEs) {
  std::string text = source ? source : "";
  if (!openGlEs) return text;
  static constexpr char kDesktop[] = "#version 330 core";
  // Highp everywhere: depth comparisons and world distances lose visibly at medium precision.
  static constexpr char kEs[] =
      "#version 300 es\n"
      "precision highp float;\n"
      "precision highp int;\n"
      "precision highp sampler2D;\n"
      "precision highp sampler2DShadow;";
  // Only the first exact match is replaced; source without it comes back unchanged.
  const size_t at = text.find(kDesktop);
  if (at == std::string::npos) return text;
  text.replace(at, sizeof kDesktop - 1, kEs);
  return text;
}

}  // namespace tg::gl
