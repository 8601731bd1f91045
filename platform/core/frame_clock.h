#pragma once
// Where a frame's real time comes from. The real clock reads the monotonic clock; tests and
// headless runs use a clock that advances by exactly what they say, so runs are repeatable.
#include <chrono>

namespace tg {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Monotonic seconds; only differences matter.
  virtual double nowSeconds() = 0;
};

class RealFrameClock final : public FrameClock {
 public:
  double nowSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

// Advances only when told (manual) or by a fixed step at every reading (stepping).
class ManualFrameClock final : public FrameClock {
 public:
  explicit ManualFrameClock(double stepSeconds = 0) : step_(stepSeconds) {}
  // Each reading first advances by the step, so a frame read after setStep(s) lasts s.
  double nowSeconds() override {
    now_ += step_;
    return now_;
  }
  void advance(double seconds) { now_ += seconds; }
  void setStep(double seconds) { step_ = seconds; }

 private:
  double now_ = 0;
  double step_;
};

}  // namespace tg
