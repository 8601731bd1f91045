#pragma once
// The X, GL and D-Bus libraries a window loads keep a few allocations to the end of the
// process, which a leak-checking build would blame on the test that opened the window. A test
// holds this from before its window opens until after it closes: what is allocated meanwhile
// on its thread is left out of the leak check. The scenes' own leaks are checked headless.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tg::test {

struct WindowAllocations {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler leftOut;
#endif
};

}  // namespace tg::test
