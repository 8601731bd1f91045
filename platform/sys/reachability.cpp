/*
 * Keeps the fixed answer in an atomic, so set and current can run on different threads without a
 * lock.
 */
#include "platform/sys/reachability.h"

namespace tg {

ReachabilityProbe::~ReachabilityProbe() = default;

FixedReachability::FixedReachability(NetworkReachability value) : value_(value) {}

NetworkReachability FixedReachability::current() const { return value_.load(); }

void FixedReachability::set(NetworkReachability value) { value_.store(value); }

}  // namespace tg
