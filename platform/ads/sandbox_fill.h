#pragma once
// The draw that decides whether a sandbox load brings an ad. Safe from any thread.
#include <cstdint>
#include <mutex>

#include "platform/sys/random.h"

namespace tg {

class SandboxFill {
 public:
  SandboxFill(int fillPercent, uint64_t seed);
  bool nextLoadFills();

 private:
  std::mutex mutex_;
  int fillPercent_;
  Random random_;
};

}  // namespace tg
