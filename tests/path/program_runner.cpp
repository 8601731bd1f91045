// The app tests' program runner (real program, own Xvfb per run), built into this test
// program as well: each test program is linked on its own.
#include "tests/app/run_program.cpp"  // NOLINT(bugprone-suspicious-include)
