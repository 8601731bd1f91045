#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a service manager stopping the program) end
// the run the way closing the window does: the loop in play stops at its next frame, match or
// level, and the program quits normally, so the store's last attempt at saving what the disk
// refused still runs. A second such signal ends the program at once.
namespace tg {

// Installs the handlers (the desktop only; a page has no signals). Call before the run.
void catchQuitSignals();
// The signal that asked the program to quit; 0 while none has.
int quitSignal();
inline bool quitSignalled() { return quitSignal() != 0; }

}  // namespace tg
