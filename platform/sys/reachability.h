#pragma once

#include <atomic>

struct ifaddrs;

namespace tg {

enum class NetworkReachability { NotReachable, ReachableViaCarrierData, ReachableViaLocalAreaNetwork };

// Whether the machine has a network at all; nothing is sent to find out.
class ReachabilityProbe {
 public:
  virtual ~ReachabilityProbe();
  virtual NetworkReachability current() const;
};

// A fixed answer for tests; may be changed while other threads read it.
class FixedReachability : public ReachabilityProbe {
 public:
  explicit FixedReachability(NetworkReachability value = NetworkReachability::NotReachable);
  NetworkReachability current() const override;
  void set(NetworkReachability value);

 private:
  std::atomic<NetworkReachability> value_;
};

// The verdict for an interface list as getifaddrs returns it: an interface
// that is up, not loopback, with an IPv4 or a non-link-local IPv6 address
// means a local network. Desktops have no carrier data to report.
NetworkReachability classifyInterfaces(const ifaddrs* interfaces);

}  // namespace tg
