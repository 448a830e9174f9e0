/*
 * Opens web links, but only those listed by name in a JSON link file. Lookups and openUrl() first
 * pass through load(), which fills one shared table and reads the file again only when its path
 * changes or setLinkFile() asks for it. An accepted URL is then logged in a headless run, or
 * handed to the replaced launcher or the system one, and recorded in the opened list.
 */
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/internal.h"
#include "platform/device/process.h"

namespace aero::device {
namespace {

constexpr const char* kOpener = "xdg-open";

struct Links {
  std::filesystem::path file;  // empty: dataDir()/config/links.json
  bool loaded = false;
  std::filesystem::path loadedFrom;
  std::map<std::string, std::string> byName;
  Launcher launcher;
  bool headless = false;
  std::vector<std::string> opened;
};

Links& links() {
  static Links l;
  return l;
}

bool hasHttpScheme(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

// An http(s) URL with a host and nothing a terminal or an opener could take for a separator.
bool acceptableLink(const std::string& url) {
  if (!hasHttpScheme(url)) return false;
  std::size_t hostStart = url.find("://") + 3;
  if (hostStart >= url.size() || url[hostStart] == '/') return false;
  // Unsigned, so that bytes above 0x7f do not turn negative and count as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

void load() {
  Links& l = links();
  std::filesystem::path file = l.file.empty() ? dataDir() / "config" / "links.json" : l.file;
  // Comparing paths also catches a changed dataDir() while the default file is in use.
  if (l.loaded && l.loadedFrom == file) return;
  // Set before reading, so a missing or broken file is reported once and not on every lookup; the
  // table then stays empty.
  l.loaded = true;
  l.loadedFrom = file;
  l.byName.clear();

  std::ifstream in(file);
  if (!in) {
    logError("link file " + file.string() + " cannot be read: no links are configured");
    return;
  }
  // The false turns parse exceptions off; bad JSON comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    logError("link file " + file.string() + " is not a JSON object of named links");
    return;
  }
  for (const auto& [name, value] : doc.items()) {
    // A bad entry is skipped alone, and the other links still load.
    if (!value.is_string() || !acceptableLink(value.get<std::string>())) {
      logError("link file " + file.string() + ": \"" + name + "\" is not an http(s) link: " + value.dump());
      continue;
    }
    l.byName[name] = value.get<std::string>();
  }
}

bool systemLauncher(const std::vector<std::string>& argv) {
  SpawnResult r = spawnDetached(argv);
  if (!r.started) logError("cannot start " + argv.front() + ": " + std::strerror(r.error));
  return r.started;
}

}  // namespace

void setLinkFile(std::filesystem::path file) {
  links().file = std::move(file);
  // Forces a fresh read even when the same path is set again, for example after the file was
  // edited.
  links().loaded = false;
}

const std::filesystem::path& linkFile() {
  // Loading first fills loadedFrom, so the caller gets the path in effect even when none was set.
  load();
  return links().loadedFrom;
}

std::optional<std::string> link(const std::string& name) {
  load();
  auto it = links().byName.find(name);
  if (it == links().byName.end()) return std::nullopt;
  return it->second;
}

void setLauncher(Launcher launcher) { links().launcher = std::move(launcher); }
void setHeadless(bool headless) { links().headless = headless; }
bool headless() { return links().headless; }

bool openUrl(const std::string& url) {
  if (!hasHttpScheme(url)) {
    logError("refused to open \"" + url + "\": only http and https links are opened");
    return false;
  }
  load();
  Links& l = links();
  // The table is keyed by name, so the values are searched. The match is exact: a trailing slash
  // makes a different link.
  bool configured = false;
  for (const auto& [name, value] : l.byName)
    if (value == url) configured = true;
  if (!configured) {
    logError("refused to open \"" + url + "\": not a link of " + l.loadedFrom.string());
    return false;
  }
  if (l.headless) {
    logInfo("headless: would open " + url);
    l.opened.push_back(url);
    return true;
  }
  // The URL is one element of the argument vector, whatever characters it holds.
  std::vector<std::string> argv{kOpener, url};
  bool started = l.launcher ? l.launcher(argv) : systemLauncher(argv);
  // A failed start is not recorded; the caller just gets false.
  if (started) l.opened.push_back(url);
  return started;
}

bool openLink(const std::string& name) {
  auto url = link(name);
  if (!url) {
    // link() has already run load(), so loadedFrom names the file searched.
    logError("no link named \"" + name + "\" in " + links().loadedFrom.string());
    return false;
  }
  return openUrl(*url);
}

const std::vector<std::string>& openedUrls() { return links().opened; }

namespace internal {
void resetLinks() {
  Links& l = links();
  l = Links{};
  // Must follow the assignment, which sets headless back to false.
  l.headless = true;  // tests never start a browser unless they ask for it
}
}  // namespace internal

}  // namespace aero::device
