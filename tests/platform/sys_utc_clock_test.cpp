// The manual clock is moved by a test thread while the game thread reads it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/sys/utc_clock.h"

namespace tg {
namespace {

using namespace std::chrono;

// Moves a manual clock forward in 1000 one-second steps while a second thread reads it and notes
// any step back, then checks the total and an explicit set. The real clock is compared with the
// system clock.
TEST(ManualUtcClockThreads, ReadersSeeOnlyForwardSteps) {
  ManualUtcClock clock(sys_days{2025y / 1 / 1});
  const auto start = clock.now();
  std::atomic<bool> backwards{false};
  std::thread reader([&] {
    auto last = clock.now();
    for (int i = 0; i < 20000; ++i) {
      auto now = clock.now();
      if (now < last) backwards = true;
      last = now;
    }
  });
  for (int i = 0; i < 1000; ++i) clock.advance(1s);
  // The reader captures locals by reference, so it has to end before they are checked and go out
  // of scope.
  reader.join();
  EXPECT_FALSE(backwards.load());
  EXPECT_EQ(clock.now() - start, 1000s);
  clock.set(start);
  EXPECT_EQ(clock.now(), start);
}

TEST(UtcClock, RealClockIsTheSystemClock) {
  UtcClock clock;
  auto before = system_clock::now();
  auto now = clock.now();
  EXPECT_GE(now, before);
  EXPECT_LT(now - before, 60s);
}

}  // namespace
}  // namespace tg
