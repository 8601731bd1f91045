#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a service manager stopping the program) end
// the run the way closing the window does: the loop in play stops at its next frame, match or
// level, and the program quits normally (exit status 0 when all is saved), so the store's last
// attempt at saving what the disk refused still runs. A second such signal ends the program at
// once.
namespace tg {

// Installs the handlers (the desktop only; a page has no signals). Call before the run.
void catchQuitSignals();
// Whether a quit signal has come.
bool quitSignalled();

}  // namespace tg
