// The page's answer: whether the browser says it is online. Nothing is sent to find out.
#include <emscripten.h>

#include "platform/sys/reachability.h"

namespace tg {

namespace {
// clang-format off
EM_JS(int, browserOnline, (), { return navigator.onLine ? 1 : 0; });
// clang-format on
}  // namespace

NetworkReachability ReachabilityProbe::current() const {
  return browserOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace tg
