#pragma once
// A bare draw of a scene, the yardstick of the window benchmarks: every visible opaque mesh
// of the frame the real renderer would build, in its colour, lit by the sun without shadows,
// straight into the window (one sample a pixel), every frame; no interface, textures, fog,
// bevels or transparency. What our renderer costs beyond this is the price of its look. The
// shaders are compiled and the meshes uploaded by the platform's own GL helpers, which add
// nothing to a frame.
#include <epoxy/gl.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <memory>
#include <string>

#include "platform/core/frame_loop.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/material.h"
#include "platform/render/render_frame.h"

namespace tg::bench {

class BareRenderer final : public FrameRenderer {
 public:
  bool initialise(std::string* error) {
    static const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
void main() {
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
})";
    static const char* fs = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
  float direct = max(dot(normalize(vNormal), -uLightDirection), 0.0);
  fragColor = vec4(uColor.rgb * (0.45 + 0.55 * direct), 1.0);
})";
    std::string why;
    if (!program_.build(vs, fs, &why)) {
      if (error) *error = "the bare shader does not compile: " + why;
      return false;
    }
    meshes_ = std::make_unique<gl::MeshBuffers>();
    glBindVertexArray(0);
    return true;
  }

  void render(Scene& scene, Scene*) override {
    animateRenderables(scene);
    buildRenderFrame(scene, frame_);
    const RenderFrame& f = frame_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, int(f.screen.x), int(f.screen.y));
    glClearColor(f.background.r, f.background.g, f.background.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE, &f.viewProjection[0][0]);
    const Vec3 light = glm::normalize(f.light.direction);
    glUniform3f(program_.uniform("uLightDirection"), light.x, light.y, light.z);
    const GLint model = program_.uniform("uModel");
    const GLint normal = program_.uniform("uNormalMatrix");
    const GLint colour = program_.uniform("uColor");
    for (const DrawItem& d : f.opaque) {
      const glm::mat3 n = glm::inverseTranspose(glm::mat3(d.world));
      glUniformMatrix4fv(model, 1, GL_FALSE, &d.world[0][0]);
      glUniformMatrix3fv(normal, 1, GL_FALSE, &n[0][0]);
      const Color c = d.material->color();
      glUniform4f(colour, c.r, c.g, c.b, 1);
      const bool mirrored = glm::determinant(glm::mat3(d.world)) < 0;
      if (mirrored) glFrontFace(GL_CW);
      meshes_->draw(d.mesh);
      if (mirrored) glFrontFace(GL_CCW);
    }
    glBindVertexArray(0);
    ++framesDrawn_;
  }
  uint64_t framesDrawn() const { return framesDrawn_; }

 private:
  gl::Program program_;
  std::unique_ptr<gl::MeshBuffers> meshes_;
  RenderFrame frame_;
  uint64_t framesDrawn_ = 0;
};

}  // namespace tg::bench
