#pragma once
// The page's visibility as it changes (browser build). A hidden page gets no animation
// frames, so a runner that only looked once a frame would learn of it only when the page is
// shown again; this tells it at once, from the browser's own event.
#include <functional>

namespace tg {

// Calls `changed(hidden)` each time the page is hidden or shown again (the window must be
// open). A second call replaces the first one's function.
void watchPageVisibility(std::function<void(bool hidden)> changed);

}  // namespace tg
