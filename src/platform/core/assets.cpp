/*
 * Keeps two process-wide settings: a table from asset kind to the check that says whether a name
 * exists, and the data folder. Both sit in function-local statics, so they are built on first use
 * and are ready even for a registration made during static initialization. A kind must be
 * registered before its names are looked up, because an unknown kind reads as having no assets.
 */
#include "platform/core/assets.h"

#include <map>

namespace aero {
namespace {
std::map<std::string, std::function<bool(const std::string&)>>& kinds() {
  static std::map<std::string, std::function<bool(const std::string&)>> map;
  return map;
}
// An installed game keeps its data in <prefix>/share/aerodrome beside <prefix>/bin; a game run
// from its build folder reads the source tree it was built from.
std::filesystem::path defaultDataDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "aerodrome";
    // The marker file is tested, not just the folder, so an unrelated share/aerodrome does not
    // count.
    if (std::filesystem::is_regular_file(installed / "scenes" / "build.json", ec)) return installed;
  }
  return AERO_SOURCE_DIR;
}

std::filesystem::path& dataDirPath() {
  static std::filesystem::path dir = defaultDataDir();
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
  // Two adjacent dots are refused anywhere, so "a..b" fails as well as "../a".
  return name.find("..") == std::string::npos;
}

const std::filesystem::path& dataDir() { return dataDirPath(); }
void setDataDir(const std::filesystem::path& dir) { dataDirPath() = dir; }

}  // namespace aero
