#include "platform/window/web_page_visibility.h"

#include <SDL.h>

namespace tg {

namespace {

std::function<void(bool)>& watcher() {
  static std::function<void(bool)> w;
  return w;
}

// SDL calls its event watches as it queues an event, inside the browser's handler.
int onEvent(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT && watcher()) {
    if (e->window.event == SDL_WINDOWEVENT_HIDDEN) watcher()(true);
    if (e->window.event == SDL_WINDOWEVENT_SHOWN) watcher()(false);
  }
  return 1;
}

}  // namespace

void watchPageVisibility(std::function<void(bool hidden)> changed) {
  const bool first = !watcher();
  watcher() = std::move(changed);
  if (first) SDL_AddEventWatch(onEvent, nullptr);
}

}  // namespace tg
