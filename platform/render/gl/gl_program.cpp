/*
 * Compiles and links a shader pair into one GL program and looks up its uniforms through a cache
 * keyed by name. A build that fails at any stage deletes the objects it created and passes the
 * driver's log to the optional error string.
 */
#include "platform/render/gl/gl_program.h"

#include <vector>

#include "platform/render/gl/gl_shader_dialect.h"

namespace tg::gl {

namespace {
GLuint compile(GLenum kind, const char* source, std::string* error) {
  const GLuint s = glCreateShader(kind);
  const std::string text = shaderSourceForContext(source, contextIsOpenGlEs());
  const char* sources[] = {text.c_str()};
  glShaderSource(s, 1, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The length counts the terminating null and is 0 when there is no log; at least one zeroed
    // char keeps data() a valid empty string.
    std::vector<char> log(size_t(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::build(const char* vs, const char* fs, std::string* error) {
  const GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  const GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // Attached shaders are only marked here and go when the program does, so neither link outcome
  // has to delete them.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(std::max(len, 1)));
    glGetProgramInfoLog(id_, len, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(id_);
    // Keeps the destructor from deleting the same name again.
    id_ = 0;
    return false;
  }
  return true;
}

GLint Program::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  // An unknown or unused name gives -1, which is cached like any other location.
  const GLint loc = glGetUniformLocation(id_, name);
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace tg::gl
