/*
 * Gives ad and promotion tests small scenes built from JSON and a link file of their own, so that
 * link lookups resolve to known test values. SetUp writes that file and pins the network state to
 * online, whatever the host's connection is; setReachable switches it during a test. component
 * makes the JSON for one component, and loadOne wraps such entries in a one-object scene, loads it
 * and returns the object.
 */
#pragma once
// Ad placements and promotion panels run through the engine loop, against the recording ads
// service and a link file of distinct promotion links.

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ads/recording_ads.h"
#include "platform/device/device.h"
#include "support/harness.h"

namespace aero::test {

using nlohmann::json;
using Texts = std::vector<std::string>;

inline json component(const std::string& cls, json fields = json::object()) {
  // Written after the caller's fields, so cls wins over a "class" entry already in them.
  fields["class"] = cls;
  return fields;
}

class AdsPlacementTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes running side by side out of each other's folder.
    dir_ = std::filesystem::path(::testing::TempDir()) / ("aero_menus_ads_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    json links = {{"moreGames", "https://games.test/more"}};
    for (int n = 1; n <= 7; ++n) links["promo" + std::to_string(n)] = promoUrl(n);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is named as the link file.
    std::ofstream(dir_ / "links.json") << links.dump();
    device::setLinkFile(dir_ / "links.json");
    device::setReachabilityOverride(device::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(dir_);
  }

  static std::string promoUrl(int n) { return "https://games.test/promo-" + std::to_string(n); }

  static void setReachable(bool reachable) {
    device::setReachabilityOverride(reachable ? device::NetworkReachability::ReachableViaLocalAreaNetwork
                                              : device::NetworkReachability::NotReachable);
  }

  // One root object carrying `components`, active or not.
  Object* loadOne(const std::string& name, json components, bool active = true) {
    json o = {{"name", name}, {"active", active}, {"components", std::move(components)}};
    loadScene(json{{"objects", json::array({o})}}.dump());
    return eng().activeScene().root(name);
  }

  std::filesystem::path dir_;
};

}  // namespace aero::test
