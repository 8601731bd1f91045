#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, reached through
// emscripten's GLES 3 headers under the name the desktop code includes. Only the few epoxy
// calls the program makes are provided.
#include <GLES3/gl3.h>

// The context's version as epoxy reports it (major * 10 + minor).
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
