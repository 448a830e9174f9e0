/*
 * Decides whether the machine has a way out to a network by reading the kernel's routing tables as
 * text. A forced answer comes first; otherwise the IPv4 table is searched, then the IPv6 one, for
 * a default route whose flags and interface are both usable. The file paths and the forced answer
 * share one static object, while the tables themselves are read anew on each check.
 */
#include <fstream>
#include <sstream>

#include "platform/device/device.h"
#include "platform/device/internal.h"

namespace aero::device {
namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT: an unreachable route, not a way out
constexpr unsigned kIfUp = 0x1;            // IFF_UP
constexpr unsigned kIfLoopback = 0x8;      // IFF_LOOPBACK

const std::filesystem::path kDefaultIpv4 = "/proc/net/route";
const std::filesystem::path kDefaultIpv6 = "/proc/net/ipv6_route";
const std::filesystem::path kDefaultInterfaces = "/sys/class/net";

struct Paths {
  std::filesystem::path ipv4 = kDefaultIpv4;
  std::filesystem::path ipv6 = kDefaultIpv6;
  std::filesystem::path interfaces = kDefaultInterfaces;
  // Empty means that the real check runs.
  std::optional<NetworkReachability> override_;
};

Paths& paths() {
  static Paths p;
  return p;
}

bool parseHex(const std::string& text, unsigned long& out) {
  if (text.empty()) return false;
  try {
    std::size_t used = 0;
    // stoul throws when there is no number or it is too large, and stops quietly at a stray
    // character. "12x" therefore stores 0x12 but returns false, so callers must not use out after
    // a failure.
    out = std::stoul(text, &used, 16);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

// An interface is usable when it is up and not the loopback. Where the interface folder has no
// entry for it (a container without sysfs) the route table's word is taken.
bool interfaceUsable(const std::string& name) {
  if (name.empty() || name == "lo") return false;
  std::ifstream flagsFile(paths().interfaces / name / "flags");
  std::string text;
  // When the flags cannot be read, this test is skipped and the next one still runs.
  if (flagsFile >> text) {
    unsigned long flags = 0;
    // "0x1003" becomes 1003 in hex: bit 0x1 is set and 0x8 is not, so the interface passes. 0x9
    // would fail as a loopback.
    if (text.rfind("0x", 0) == 0) text = text.substr(2);
    if (!parseHex(text, flags)) return false;
    if ((flags & kIfUp) == 0 || (flags & kIfLoopback) != 0) return false;
  }
  std::ifstream operFile(paths().interfaces / name / "operstate");
  std::string oper;
  // Only "down" rules an interface out; other states such as "unknown" pass.
  if (operFile >> oper && oper == "down") return false;
  return true;
}

bool routeUsable(unsigned long flags, const std::string& iface) {
  // The flags are tested first, so interface files are read only for routes that could count.
  // Flags 0003 pass, 0201 are a reject route.
  return (flags & kRouteUp) != 0 && (flags & kRouteReject) == 0 && interfaceUsable(iface);
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line is a header.
bool ipv4DefaultRoute(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string iface, dest, gateway, flagsText, refCnt, use, metric, mask;
    // A line with fewer than eight fields is skipped, not treated as an error.
    if (!(fields >> iface >> dest >> gateway >> flagsText >> refCnt >> use >> metric >> mask)) continue;
    unsigned long destination = 1, netmask = 1, flags = 0;
    if (!parseHex(dest, destination) || !parseHex(mask, netmask) || !parseHex(flagsText, flags)) continue;
    // A default route has both destination and mask zero. If its interface is unusable the search
    // goes on, as a later line may hold another default route.
    if (destination == 0 && netmask == 0 && routeUsable(flags, iface)) return true;
  }
  return false;
}

// dest dest_len src src_len next_hop metric refcnt use flags iface; no header.
bool ipv6DefaultRoute(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string dest, destLen, src, srcLen, nextHop, metric, refCnt, use, flagsText, iface;
    if (!(fields >> dest >> destLen >> src >> srcLen >> nextHop >> metric >> refCnt >> use >> flagsText >>
          iface))
      continue;
    unsigned long flags = 0;
    // Compared as text because 32 hex digits do not fit an unsigned long. The length must be 00
    // too, since a longer prefix can also have an all-zero address.
    if (dest.size() != 32 || dest.find_first_not_of('0') != std::string::npos || destLen != "00") continue;
    if (!parseHex(flagsText, flags)) continue;
    if (routeUsable(flags, iface)) return true;
  }
  return false;
}

}  // namespace

NetworkReachability reachability() {
  const Paths& p = paths();
  if (p.override_) return *p.override_;
  // The IPv6 table is read only when IPv4 gives no usable route.
  if (ipv4DefaultRoute(p.ipv4) || ipv6DefaultRoute(p.ipv6))
    return NetworkReachability::ReachableViaLocalAreaNetwork;
  return NetworkReachability::NotReachable;
}

bool networkReachable() { return reachability() != NetworkReachability::NotReachable; }

void setRouteFiles(std::filesystem::path ipv4, std::filesystem::path ipv6, std::filesystem::path interfaceDir) {
  Paths& p = paths();
  p.ipv4 = ipv4.empty() ? kDefaultIpv4 : std::move(ipv4);
  p.ipv6 = ipv6.empty() ? kDefaultIpv6 : std::move(ipv6);
  // Leaving out the third argument puts the interface folder back to its default, even if an
  // earlier call had changed it.
  p.interfaces = interfaceDir.empty() ? kDefaultInterfaces : std::move(interfaceDir);
}

void setReachabilityOverride(std::optional<NetworkReachability> value) { paths().override_ = value; }

namespace internal {
// Drops the forced answer along with the replaced paths.
void resetNetwork() { paths() = Paths{}; }
}  // namespace internal

}  // namespace aero::device
