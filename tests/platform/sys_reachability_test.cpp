// Reachability from the interface list: only a real, working interface counts.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <cstring>
#include <vector>

#include "platform/sys/reachability.h"

namespace tg {
namespace {

// Builds getifaddrs-like lists by hand.
class InterfaceList {
 public:
  // A colon in the address selects IPv6, other text is read as IPv4, and a null address leaves
  // ifa_addr null, as for an interface that has none. The name is kept as a pointer, so it must
  // outlive the list.
  void add(const char* name, unsigned flags, const char* address) {
    auto& storage = addresses_.emplace_back();
    std::memset(&storage, 0, sizeof storage);
    sockaddr* addr = nullptr;
    if (address && std::strchr(address, ':')) {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
      v6->sin6_family = AF_INET6;
      inet_pton(AF_INET6, address, &v6->sin6_addr);
      addr = reinterpret_cast<sockaddr*>(v6);
    } else if (address) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
      v4->sin_family = AF_INET;
      inet_pton(AF_INET, address, &v4->sin_addr);
      addr = reinterpret_cast<sockaddr*>(v4);
    }
    // Value-initialised, so ifa_next stays null until head links the entries, and the last entry
    // ends the list.
    ifaddrs entry{};
    entry.ifa_name = const_cast<char*>(name);
    entry.ifa_flags = flags;
    entry.ifa_addr = addr;
    entries_.push_back(entry);
  }
  // Links the entries here and not in add, because a growing vector may move them and leave
  // earlier links dangling. Call it again after a further add. An empty list gives null, which is
  // how "no interfaces" reaches classifyInterfaces.
  const ifaddrs* head() {
    for (std::size_t i = 0; i + 1 < entries_.size(); ++i) entries_[i].ifa_next = &entries_[i + 1];
    return entries_.empty() ? nullptr : &entries_.front();
  }

 private:
  // The reserved room keeps the addresses in place while entries are added, so a list may hold at
  // most 16 of them. One more could move the storage away from under the earlier ifa_addr
  // pointers.
  std::vector<sockaddr_storage> addresses_ = [] {
    std::vector<sockaddr_storage> v;
    v.reserve(16);  // entries point into it
    return v;
  }();
  std::vector<ifaddrs> entries_;
};

// Both flags together stand for a working interface; the "wired but down" case has neither.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

// A single interface that is up, is not loopback and has a usable address is enough for a
// reachable verdict. The fe80::1 case shows that a link-local IPv6 address does not count, while
// 2001:db8::5 does.
TEST(Reachability, InterfaceListVerdicts) {
  struct Iface {
    const char* name;
    unsigned flags;
    const char* address;
  };
  struct Case {
    const char* what;
    std::vector<Iface> interfaces;
    NetworkReachability expected;
  } cases[] = {
      {"no interfaces", {}, NetworkReachability::NotReachable},
      {"loopback only", {{"lo", kUp | IFF_LOOPBACK, "127.0.0.1"}, {"lo", kUp | IFF_LOOPBACK, "::1"}},
       NetworkReachability::NotReachable},
      {"wired but down", {{"eth0", 0, "192.168.1.20"}}, NetworkReachability::NotReachable},
      {"up without address", {{"eth0", kUp, nullptr}}, NetworkReachability::NotReachable},
      {"up with link-local IPv6 only", {{"eth0", kUp, "fe80::1"}}, NetworkReachability::NotReachable},
      {"up with IPv4", {{"lo", kUp | IFF_LOOPBACK, "127.0.0.1"}, {"eth0", kUp, "192.168.1.20"}},
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"up with global IPv6", {{"wlan0", kUp, "2001:db8::5"}}, NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (const auto& c : cases) {
    // A new list for each case, so no interface carries over.
    InterfaceList list;
    for (const auto& i : c.interfaces) list.add(i.name, i.flags, i.address);
    EXPECT_EQ(classifyInterfaces(list.head()), c.expected) << c.what;
  }
}

// The network of the test machine is unknown, so either of the other two answers passes.
TEST(Reachability, RealProbeAnswersWithoutFailing) {
  ReachabilityProbe probe;
  NetworkReachability now = probe.current();
  EXPECT_NE(now, NetworkReachability::ReachableViaCarrierData) << "desktops have no carrier data";
}

// The value is set on the fixed probe but read through the const base type, which shows that
// current is overridden. Before the first set it answers NotReachable.
TEST(Reachability, FixedProbeAnswersWhatItIsSetTo) {
  FixedReachability probe;
  const ReachabilityProbe& asBase = probe;
  EXPECT_EQ(asBase.current(), NetworkReachability::NotReachable);
  probe.set(NetworkReachability::ReachableViaCarrierData);
  EXPECT_EQ(asBase.current(), NetworkReachability::ReachableViaCarrierData);
}

}  // namespace
}  // namespace tg
