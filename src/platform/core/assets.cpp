#include "platform/core/assets.h"

#include <map>

namespace aero {
namespace {
std::map<std::string, std::function<bool(const std::string&)>>& kinds() {
  static std::map<std::string, std::function<bool(const std::string&)>> map;
  return map;
}
std::filesystem::path& dataDirPath() {
  static std::filesystem::path dir = AERO_SOURCE_DIR;
  return dir;
}
}  // namespace

void registerAssetKind(const std::string& kind, std::function<bool(const std::string&)> exists) {
  kinds()[kind] = std::move(exists);
}

bool assetKindKnown(const std::string& kind) { return kinds().count(kind) != 0; }

bool assetExists(const std::string& kind, const std::string& name) {
  auto it = kinds().find(kind);
  return it != kinds().end() && it->second(name);
}

bool usableAsFileName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  return name.find("..") == std::string::npos;
}

const std::filesystem::path& dataDir() { return dataDirPath(); }
void setDataDir(const std::filesystem::path& dir) { dataDirPath() = dir; }

}  // namespace aero
