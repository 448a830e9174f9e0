#pragma once
// The runner's report (--report): one JSON object on stdout at exit, and the watched
// fields and statics (--watch Class.field, --watch Class::static).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace aero::app {

struct WatchSpec {
  std::string text;   // as given
  std::string cls;
  std::string member;
  bool isStatic = false;
};

// Parses and checks a watch against the class registry; false with `error` set.
bool parseWatch(const std::string& text, WatchSpec& out, std::string& error);
nlohmann::json readWatch(const WatchSpec& watch);
nlohmann::json buildReport(std::uint64_t frames, const std::vector<WatchSpec>& watches);
// The report as printed.
std::string reportText(const nlohmann::json& report);

}  // namespace aero::app
