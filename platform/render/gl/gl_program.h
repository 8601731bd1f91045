#pragma once
// A linked GLSL program with cached uniform locations. Needs a current OpenGL 3.3 context.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace tg::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; on failure returns false with the driver's log in *error.
  bool build(const char* vertexSource, const char* fragmentSource, std::string* error);
  bool built() const { return id_ != 0; }
  void use() const { glUseProgram(id_); }
  GLint uniform(const char* name);

  void set(const char* name, int v) { glUniform1i(uniform(name), v); }
  void set(const char* name, float v) { glUniform1f(uniform(name), v); }
  void set(const char* name, Vec2 v) { glUniform2f(uniform(name), v.x, v.y); }
  void set(const char* name, Vec3 v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
  void set(const char* name, Vec4 v) { glUniform4f(uniform(name), v.x, v.y, v.z, v.w); }
  void set(const char* name, Color c) { glUniform4f(uniform(name), c.r, c.g, c.b, c.a); }
  void set(const char* name, const Mat4& m) { glUniformMatrix4fv(uniform(name), 1, GL_FALSE, &m[0][0]); }
  void set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(uniform(name), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace tg::gl
