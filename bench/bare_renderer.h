#pragma once
// A bare draw of a scene, the yardstick of the window benchmarks: every visible opaque mesh
// of the frame the real renderer would build, in its colour, lit by the sun without shadows,
// straight into the window (one sample a pixel), every frame; no interface, textures, fog,
// bevels or transparency. What our renderer costs beyond this is the price of its look.
#include <epoxy/gl.h>

#include <array>
#include <utility>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <string>

#include "platform/core/frame_loop.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_geometry.h"
#include "platform/render/render_frame.h"

namespace tg::bench {

class BareRenderer final : public FrameRenderer {
 public:
  ~BareRenderer() override {
    for (Buffers& b : meshes_) {
      glDeleteBuffers(1, &b.vbo);
      glDeleteBuffers(1, &b.ibo);
      glDeleteVertexArrays(1, &b.vao);
    }
    if (program_) glDeleteProgram(program_);
  }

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
    program_ = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
      const GLuint s = glCreateShader(type);
      glShaderSource(s, 1, &source, nullptr);
      glCompileShader(s);
      GLint ok = 0;
      glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
      if (!ok) {
        if (error) *error = "the bare shader does not compile";
        return false;
      }
      glAttachShader(program_, s);
      glDeleteShader(s);
    }
    glLinkProgram(program_);
    for (Mesh m : kAllMeshes) {
      const MeshGeometry g = buildMeshGeometry(m);
      Buffers& b = meshes_[size_t(m)];
      glGenVertexArrays(1, &b.vao);
      glGenBuffers(1, &b.vbo);
      glGenBuffers(1, &b.ibo);
      glBindVertexArray(b.vao);
      glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(MeshVertex)), g.vertices.data(), GL_STATIC_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices.size() * sizeof(uint32_t)), g.indices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      b.count = GLsizei(g.indices.size());
    }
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
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE, &f.viewProjection[0][0]);
    const Vec3 light = glm::normalize(f.light.direction);
    glUniform3f(glGetUniformLocation(program_, "uLightDirection"), light.x, light.y, light.z);
    const GLint model = glGetUniformLocation(program_, "uModel");
    const GLint normal = glGetUniformLocation(program_, "uNormalMatrix");
    const GLint colour = glGetUniformLocation(program_, "uColor");
    for (const DrawItem& d : f.opaque) {
      const glm::mat3 n = glm::inverseTranspose(glm::mat3(d.world));
      glUniformMatrix4fv(model, 1, GL_FALSE, &d.world[0][0]);
      glUniformMatrix3fv(normal, 1, GL_FALSE, &n[0][0]);
      const Color c = d.material->color();
      glUniform4f(colour, c.r, c.g, c.b, 1);
      const bool mirrored = glm::determinant(glm::mat3(d.world)) < 0;
      if (mirrored) glFrontFace(GL_CW);
      glBindVertexArray(meshes_[size_t(d.mesh)].vao);
      glDrawElements(GL_TRIANGLES, meshes_[size_t(d.mesh)].count, GL_UNSIGNED_INT, nullptr);
      if (mirrored) glFrontFace(GL_CCW);
    }
    glBindVertexArray(0);
    ++framesDrawn_;
  }
  uint64_t framesDrawn() const { return framesDrawn_; }

 private:
  struct Buffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  GLuint program_ = 0;
  std::array<Buffers, kMeshCount> meshes_{};
  RenderFrame frame_;
  uint64_t framesDrawn_ = 0;
};

}  // namespace tg::bench
