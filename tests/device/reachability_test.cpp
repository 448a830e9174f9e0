// Network reachability read from routing tables written by the test.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/device/device.h"
#include "support/harness.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;
using device::NetworkReachability;

// Each test writes IPv4 and IPv6 routing tables in the layout of the Linux kernel's proc files,
// with optional flags and operstate files for eth0, into a scratch folder. It hands the three
// paths to device::setRouteFiles and compares what the device layer reports with the expected
// answer. The table-driven test empties the folder for each row, so no file of one row reaches the
// next. The other test covers the override, which beats the tables until it is cleared or the
// engine is reset.
const char* kIpv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and mask are both zero, which makes this the default route. Bit 1 of the flags means
// up: 0003 has it, while the "default route not up" row uses 0002 and must not count.
const char* kIpv4Default = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// This route is up, but its destination and mask are not zero, so on its own it does not make the
// network reachable.
const char* kIpv4Subnet = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// Here the second column, the prefix length, marks the default route when it is 00, and the
// interface name comes last instead of first.
const char* kIpv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n";
// Prefix length 40 is hexadecimal for 64 bits, so this covers one subnet and is no default route.
const char* kIpv6Local =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n";
// The kernel's catch-all unreachable route on the loopback.
const char* kIpv6Reject =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";

// An empty table string still creates an empty file, which is a different case from "<missing>".
struct RouteCase {
  const char* label;
  std::string ipv4;        // contents; "<missing>" leaves the file out, "<dir>" makes it a folder
  std::string ipv6;
  std::string eth0Flags;   // the interface's sysfs flags; empty: no sysfs entry
  std::string eth0State;   // operstate; empty: none
  NetworkReachability expected;
};

class ReachabilityTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::path(::testing::TempDir()) / ("aero_routes_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "net");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    EngineTest::TearDown();
  }
  // Returns the path in each case, so a missing file still gives setRouteFiles a path, one that
  // cannot be opened. The stream is a temporary that closes at the end of its statement, so the
  // contents are on disk before the path is used.
  fs::path place(const std::string& name, const std::string& contents) {
    fs::path p = dir_ / name;
    if (contents == "<missing>") return p;
    if (contents == "<dir>") {
      fs::create_directories(p);
      return p;
    }
    std::ofstream(p) << contents;
    return p;
  }
  // With both strings empty no eth0 folder exists, and the rows that do so expect the route alone
  // to decide.
  void interfaceFiles(const std::string& flags, const std::string& state) {
    if (!flags.empty()) {
      fs::create_directories(dir_ / "net" / "eth0");
      std::ofstream(dir_ / "net" / "eth0" / "flags") << flags << "\n";
    }
    if (!state.empty()) {
      fs::create_directories(dir_ / "net" / "eth0");
      std::ofstream(dir_ / "net" / "eth0" / "operstate") << state << "\n";
    }
  }
  fs::path dir_;
};

TEST_F(ReachabilityTest, DefaultRouteOnAnUpInterfaceIsWhatCounts) {
  const std::string h = kIpv4Header;
  // In the sysfs flags the lowest bit means up: 0x1003 has it and 0x1002 does not. An operstate of
  // "down" rules the interface out even when that bit is set.
  const RouteCase cases[] = {
      {"ipv4 default route up", h + kIpv4Subnet + kIpv4Default, "", "", "", NetworkReachability::ReachableViaLocalAreaNetwork},
      {"ipv4 default, interface up in sysfs", h + kIpv4Default, "", "0x1003", "up", NetworkReachability::ReachableViaLocalAreaNetwork},
      {"no default route", h + kIpv4Subnet, kIpv6Local, "", "", NetworkReachability::NotReachable},
      {"empty tables", h, "", "", "", NetworkReachability::NotReachable},
      {"default route not up", h + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", "", "", NetworkReachability::NotReachable},
      {"interface flags down", h + kIpv4Default, "", "0x1002", "", NetworkReachability::NotReachable},
      {"interface operstate down", h + kIpv4Default, "", "0x1003", "down", NetworkReachability::NotReachable},
      {"default route on loopback", h + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", "", "", "", NetworkReachability::NotReachable},
      {"zero destination but a mask", h + "eth0\t00000000\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", "", "", "", NetworkReachability::NotReachable},
      {"ipv6 only", h, std::string(kIpv6Local) + kIpv6Default, "", "", NetworkReachability::ReachableViaLocalAreaNetwork},
      {"ipv6 only, interface down", h, kIpv6Default, "0x1002", "", NetworkReachability::NotReachable},
      {"ipv6 reject route on lo", h, kIpv6Reject, "", "", NetworkReachability::NotReachable},
      {"ipv4 file missing, ipv6 default", "<missing>", kIpv6Default, "", "", NetworkReachability::ReachableViaLocalAreaNetwork},
      {"both files missing", "<missing>", "<missing>", "", "", NetworkReachability::NotReachable},
      {"tables are folders", "<dir>", "<dir>", "", "", NetworkReachability::NotReachable},
      {"garbage lines", h + "eth0 zz yy\n\n\t\n" + "eth0\tXXXXXXXX\t0\t0003\t0\t0\t0\t00000000\n", "short line\n", "", "", NetworkReachability::NotReachable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "net");
    interfaceFiles(c.eth0Flags, c.eth0State);
    device::setRouteFiles(place("route", c.ipv4), place("ipv6_route", c.ipv6), dir_ / "net");
    EXPECT_EQ(device::reachability(), c.expected);
    // The yes-or-no call must agree with the detailed one for each row.
    EXPECT_EQ(device::networkReachable(), c.expected != NetworkReachability::NotReachable);
  }
}

TEST_F(ReachabilityTest, OverrideWinsUntilClearedOrReset) {
  device::setRouteFiles(place("route", std::string(kIpv4Header) + kIpv4Default), place("ipv6_route", ""), dir_ / "net");
  // Proves the tables alone give a reachable network, so the false below can come only from the
  // override.
  ASSERT_TRUE(device::networkReachable());

  device::setReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_FALSE(device::networkReachable());
  device::setReachabilityOverride(std::nullopt);
  EXPECT_TRUE(device::networkReachable());

  device::setReachabilityOverride(NetworkReachability::NotReachable);
  // The tables are written and set again after this, so the last check depends on the override and
  // not on whether the paths outlive a reset.
  eng().reset();
  // The override is gone with the reset.
  device::setRouteFiles(place("route", std::string(kIpv4Header) + kIpv4Default), place("ipv6_route", ""), dir_ / "net");
  EXPECT_TRUE(device::networkReachable());
}

}  // namespace
}  // namespace aero::test
