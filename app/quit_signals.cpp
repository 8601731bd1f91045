#include "app/quit_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace tg {

namespace {
// Written by the handler, read by the loops: all the handler may safely do.
volatile std::sig_atomic_t received = 0;

extern "C" void rememberQuitSignal(int signal) { received = signal; }
}  // namespace

void catchQuitSignals() {
#ifndef __EMSCRIPTEN__
  struct sigaction action {};
  action.sa_handler = rememberQuitSignal;
  sigemptyset(&action.sa_mask);
  // The first one asks; the handler then goes, so that a second one ends the program at once
  // (a last save attempt waits up to a second for another program's lock).
  action.sa_flags = SA_RESETHAND;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
#endif
}

bool quitSignalled() { return received != 0; }

}  // namespace tg
