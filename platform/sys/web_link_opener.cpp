// Opening a link from the page: a new tab, cut off from the game's page (noopener).
#include <emscripten.h>

#include <string>

#include "platform/sys/link_opener.h"

namespace tg {

namespace {
// clang-format off
EM_JS(void, openInNewTab, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on
}  // namespace

bool LinkOpener::open(std::string_view url) {
  if (!isOpenableLink(url)) return false;
  openInNewTab(std::string(url).c_str());
  return true;
}

}  // namespace tg
