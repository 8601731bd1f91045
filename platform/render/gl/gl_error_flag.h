#pragma once
// The current context's GL error flag, for checks from outside the renderer (the browser
// tests read it through the page's probe).
namespace tg::gl {

// The first error recorded since the last call (and clears it); 0 for none. A lost WebGL
// context is not counted: it is the browser's doing, and the page recovers from it.
unsigned takeErrorFlag();

}  // namespace tg::gl
