// Opening a link on the desktop: the link opener program (xdg-open) started beside the game.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/sys/link_opener.h"

extern char** environ;

namespace tg {

namespace {

// posix_spawn's attributes, released on every path.
struct SpawnAttributes {
  posix_spawnattr_t value;
  bool ready = posix_spawnattr_init(&value) == 0;
  ~SpawnAttributes() {
    if (ready) posix_spawnattr_destroy(&value);
  }
};

}  // namespace

bool LinkOpener::open(std::string_view url) {
  if (!isOpenableLink(url)) return false;
  std::string program = programName_;
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};

  // The child starts with default signal handling and nothing blocked,
  // whatever our own threads have set up.
  SpawnAttributes attributes;
  if (!attributes.ready) return false;
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes.value, &none);
  posix_spawnattr_setsigdefault(&attributes.value, &all);
  posix_spawnattr_setflags(&attributes.value, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, &attributes.value, argv, environ) != 0) {
    return false;  // not installed, or no resources: the caller carries on
  }
  // Reap it whenever it ends, so no zombie is left and nobody waits for the browser.
  try {
    std::thread([child] {
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the child is reaped when we exit; the link is open anyway.
  }
  return true;
}

}  // namespace tg
