/*
 * Finds a resource by a relative name, with or without its extension, under assets/resources in
 * dataDir(), and loads it as text or JSON. The loaders stack on the path lookup, so a name that is
 * refused or not found comes back from each of them as nullopt.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/device/device.h"

namespace aero::device {
namespace {

// Compares whole path parts, so "maps/../../x" is refused while a file called "a..b" passes.
bool safeName(const std::string& name) {
  if (name.empty()) return false;
  std::filesystem::path p(name);
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

std::optional<std::filesystem::path> resourcePath(const std::string& name) {
  if (!safeName(name)) {
    logError("resource name \"" + name + "\" must be a relative name inside the resources folder");
    return std::nullopt;
  }
  std::filesystem::path exact = dataDir() / "assets" / "resources" / name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(exact, ec)) return exact;

  // NAME with an extension; the first in name order so the choice never depends on the disk.
  std::vector<std::filesystem::path> candidates;
  // The stem drops just the last extension: "level" finds "level.json" but not "level.en.json". A
  // missing folder sets ec, which skips the loop and leaves no candidates.
  std::string stem = exact.filename().string();
  for (std::filesystem::directory_iterator it(exact.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const auto& p = it->path();
    if (p.stem().string() == stem && p.has_extension() && it->is_regular_file(ec)) candidates.push_back(p);
  }
  if (candidates.empty()) return std::nullopt;
  return *std::min_element(candidates.begin(), candidates.end());
}

std::optional<std::string> loadTextResource(const std::string& name) {
  auto path = resourcePath(name);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<nlohmann::json> loadJsonResource(const std::string& name) {
  auto text = loadTextResource(name);
  if (!text) return std::nullopt;
  // With exceptions turned off, bad text comes back as a discarded value instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    logError("resource \"" + name + "\" is not valid JSON");
    return std::nullopt;
  }
  return doc;
}

}  // namespace aero::device
