/*
 * Wraps glGetError behind a plain unsigned, so that callers need no GL header themselves.
 */
#include "platform/render/gl/gl_error_flag.h"

#include <epoxy/gl.h>

namespace tg::gl {

unsigned takeErrorFlag() {
  constexpr GLenum kContextLost = 0x9242;  // WebGL's CONTEXT_LOST_WEBGL
  const GLenum error = glGetError();
  return error == kContextLost ? 0 : unsigned(error);
}

}  // namespace tg::gl
