#pragma once
// The open contacts of a world and their begin and end reports. A pair is opened once and
// closed once, so a counter kept by a behaviour never goes negative.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/object_handle.h"

namespace tg::physics_detail {

class ContactLedger {
 public:
  struct Pair {
    uint32_t serialA = 0, serialB = 0;
    ObjectRef a, b;
  };
  // Resolves a serial to its object (null when it has none).
  using Resolve = ObjectRef (*)(void* context, uint32_t serial);

  // Closes open pairs not in `kept`, opens the pairs of `touching` not yet open, then
  // reports: ends first, then begins, each in pair order. Both lists are sorted.
  void update(const std::vector<uint64_t>& touching, const std::vector<uint64_t>& kept, Resolve resolve,
              void* context);
  // Closes every pair of `serial` at once (its object is being destroyed) and reports.
  void closeAllOf(uint32_t serial);
  int openCount() const { return static_cast<int>(open_.size()); }
  int openCountOf(uint32_t serial) const;

 private:
  static void reportBegin(const Pair& p);
  static void reportEnd(const Pair& p);
  std::map<uint64_t, Pair> open_;
};

}  // namespace tg::physics_detail
