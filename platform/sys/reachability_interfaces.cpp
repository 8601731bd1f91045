// The desktop's answer: the machine's network interfaces.
#include "platform/sys/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tg {

namespace {

// The prefix is 10 bits long, so only the top two bits of the second byte count: fe80 to febf
// match, while fec0 masks to 0xc0 and does not.
bool isLinkLocal(const sockaddr_in6& address) {
  // fe80::/10 exists on every interface that is up, network or not.
  return address.sin6_addr.s6_addr[0] == 0xfe && (address.sin6_addr.s6_addr[1] & 0xc0) == 0x80;
}

bool givesNetwork(const ifaddrs& entry) {
  // getifaddrs may list an interface that has no address, so this check must come before sa_family
  // is read.
  if (!entry.ifa_addr) return false;
  if (!(entry.ifa_flags & IFF_UP) || (entry.ifa_flags & IFF_LOOPBACK)) return false;
  if (entry.ifa_addr->sa_family == AF_INET) return true;
  if (entry.ifa_addr->sa_family == AF_INET6) {
    return !isLinkLocal(*reinterpret_cast<const sockaddr_in6*>(entry.ifa_addr));
  }
  return false;
}

}  // namespace

NetworkReachability classifyInterfaces(const ifaddrs* interfaces) {
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    if (givesNetwork(*entry)) return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return NetworkReachability::NotReachable;
}

NetworkReachability ReachabilityProbe::current() const {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
  NetworkReachability result = classifyInterfaces(interfaces);
  // The list belongs to us once getifaddrs succeeds. It is freed only after classifying, and the
  // result is a plain value that keeps no pointer into it.
  freeifaddrs(interfaces);
  return result;
}

}  // namespace tg
