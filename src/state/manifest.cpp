/*
 * Reads the level manifest from JSON into modes and levels, and derives from it the list of scenes
 * to build and the set of scenes not built yet. The readers in the unnamed namespace check each
 * value as they take it and throw a Fault naming its place in the file. Manifest::read turns any
 * Fault into an error text and an empty manifest, so callers never see a half-read one.
 * Manifest::get keeps the result for the current data directory.
 */
#include "state/manifest.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace levels {

namespace {

using Json = nlohmann::json;

// A fault in the file: where (a JSON path) and what.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The returned reference points into `j`, so the parsed document must outlive it. `where` is the
// path of `j` itself, which callers extend for the message.
const Json& need(const Json& j, const char* key, const std::string& where) {
  if (!j.is_object() || !j.contains(key)) throw Fault(where + ": no \"" + key + "\"");
  return j.at(key);
}

// An empty string is refused just like a missing or non-text value.
std::string text(const Json& j, const char* key, const std::string& where) {
  const Json& v = need(j, key, where);
  if (!v.is_string() || v.get<std::string>().empty()) throw Fault(where + "." + key + ": expected a name");
  return v.get<std::string>();
}

// A number written with a fraction, even 3.0, is refused.
int whole(const Json& j, const char* key, const std::string& where) {
  const Json& v = need(j, key, where);
  if (!v.is_number_integer()) throw Fault(where + "." + key + ": expected a whole number");
  return v.get<int>();
}

// An empty list is valid, and unlike text() this accepts empty names.
std::vector<std::string> names(const Json& j, const std::string& where) {
  if (!j.is_array()) throw Fault(where + ": expected a list of scene names");
  std::vector<std::string> out;
  for (const Json& n : j) {
    if (!n.is_string()) throw Fault(where + ": expected a list of scene names");
    out.push_back(n.get<std::string>());
  }
  return out;
}

struct RouteName {
  const char* name;
  Route route;
};
constexpr RouteName kRoutes[] = {
    {"per-level", Route::PerLevel},
    {"one-scene", Route::OneScene},
    {"one-scene-unbounded", Route::OneSceneUnbounded},
};

Route route(const std::string& name, const std::string& where) {
  for (const RouteName& r : kRoutes)
    if (name == r.name) return r.route;
  throw Fault(where + ".route: unknown route \"" + name + "\"");
}

// Only a per-level mode's entry must name a scene. Root, aircraft and objective are optional and
// leave Level's defaults when absent, but are checked when present.
Level readLevel(const Json& j, int number, bool ownScene, const std::string& where) {
  if (!j.is_object()) throw Fault(where + ": expected a level entry");
  Level l;
  l.number = number;
  if (ownScene) l.scene = text(j, "scene", where);
  if (j.contains("root")) l.root = text(j, "root", where);
  if (j.contains("aircraft")) {
    l.aircraft = whole(j, "aircraft", where);
    if (l.aircraft < 0 || l.aircraft > 5) throw Fault(where + ".aircraft: an aircraft index is 0 to 5");
  }
  if (j.contains("objective")) l.objective = text(j, "objective", where);
  // Only the presence of "place" counts here; its value is not read.
  l.built = j.contains("place");
  return l;
}

Mode readMode(const Json& j, const std::string& where) {
  Mode m;
  m.number = whole(j, "number", where);
  m.name = text(j, "name", where);
  m.kind = text(j, "kind", where);
  m.currentLevelKey = text(j, "levelKey", where);
  m.frontierKey = text(j, "frontierKey", where);
  m.levelCount = whole(j, "count", where);
  if (m.levelCount < 1) throw Fault(where + ".count: a mode has at least one level");
  m.route = route(text(j, "route", where), where);
  const bool ownScenes = m.route == Route::PerLevel;
  if (!ownScenes) m.scene = text(j, "scene", where);
  const Json& list = need(j, "levels", where);
  if (!list.is_array()) throw Fault(where + ".levels: expected a list");
  // A per-level mode names every level's scene; a one-scene mode lists its levels once they
  // are described, all of them.
  if (static_cast<int>(list.size()) != m.levelCount && (ownScenes || !list.empty()))
    throw Fault(where + ".levels: " + std::to_string(list.size()) + " entries for a count of " +
                std::to_string(m.levelCount));
  // Levels are numbered from 1 by their position, while error paths count from 0: the entry at
  // levels[0] becomes level 1.
  for (std::size_t i = 0; i < list.size(); ++i)
    m.levels.push_back(readLevel(list[i], static_cast<int>(i) + 1, ownScenes,
                                 where + ".levels[" + std::to_string(i) + "]"));
  return m;
}

}  // namespace

// `n` is 1-based, so 0 or a number past the list gives null. A one-scene mode whose levels are not
// listed gives null for every number, though its levelCount is at least 1.
const Level* Mode::level(int n) const {
  return n >= 1 && n <= static_cast<int>(levels.size()) ? &levels[n - 1] : nullptr;
}

// A per-level mode gives one name per level in level order, repeats included; buildList() drops
// those.
std::vector<std::string> Mode::scenes() const {
  if (route != Route::PerLevel) return {scene};
  std::vector<std::string> out;
  for (const Level& l : levels) out.push_back(l.scene);
  return out;
}

std::filesystem::path Manifest::fileIn(const std::filesystem::path& dataDir) {
  return dataDir / "scenes" / "levels.json";
}

Manifest Manifest::read(const std::filesystem::path& file, std::string* error) {
  Manifest m;
  try {
    std::ifstream in(file);
    if (!in) throw Fault("cannot be read");
    Json doc;
    try {
      doc = Json::parse(in);
    } catch (const Json::parse_error& e) {
      throw Fault(e.what());
    }
    m.finishedMode_ = text(doc, "finishedMode", "manifest");
    const Json& build = need(doc, "buildList", "manifest");
    m.first_ = names(need(build, "first", "buildList"), "buildList.first");
    m.last_ = names(need(build, "last", "buildList"), "buildList.last");
    for (const std::string& n : names(need(doc, "notBuilt", "manifest"), "notBuilt")) m.notBuilt_.insert(n);
    const Json& modes = need(doc, "modes", "manifest");
    if (!modes.is_array()) throw Fault("modes: expected a list");
    for (std::size_t i = 0; i < modes.size(); ++i) {
      Mode mode = readMode(modes[i], "modes[" + std::to_string(i) + "]");
      // Looks only among the modes already stored, so it must run before the push. With numbers 1,
      // 2, 1 the third entry fails as "modes[2]: mode 1 twice".
      if (m.mode(mode.number)) throw Fault("modes[" + std::to_string(i) + "]: mode " +
                                           std::to_string(mode.number) + " twice");
      m.modes_.push_back(std::move(mode));
    }
  } catch (const Fault& f) {
    if (error) *error = file.string() + ": " + f.what();
    // A fresh manifest, since `m` may already hold the lists and modes read before the fault.
    return Manifest();
  }
  // An empty text is how get() recognises success.
  if (error) error->clear();
  return m;
}

const Manifest& Manifest::get() {
  static std::filesystem::path readFrom;
  static std::optional<Manifest> current;
  // A failed read is kept too, as an empty manifest, so its error is logged once and not on every
  // call. A changed data directory replaces the contents behind references handed out earlier, and
  // pointers to their modes no longer hold.
  if (!current || readFrom.native() != aero::dataDir().native()) {
    readFrom = aero::dataDir();
    std::string error;
    current = read(fileIn(readFrom), &error);
    if (!error.empty()) aero::logError("level manifest " + error);
  }
  return *current;
}

const Mode* Manifest::mode(int number) const {
  for (const Mode& m : modes_)
    if (m.number == number) return &m;
  return nullptr;
}

std::vector<std::string> Manifest::buildList() const {
  std::vector<std::string> out;
  // The first appearance of a name fixes its place. First A, B, then mode scenes B, C, then last
  // A, D give A, B, C, D.
  auto add = [&](const std::string& name) {
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  };
  for (const std::string& n : first_) add(n);
  for (const Mode& m : modes_)
    for (const std::string& n : m.scenes()) add(n);
  for (const std::string& n : last_) add(n);
  return out;
}

std::set<std::string> Manifest::scenesNotBuilt() const {
  std::set<std::string> out = notBuilt_;
  for (const Mode& m : modes_) {
    if (m.route == Route::PerLevel) {
      for (const Level& l : m.levels)
        if (!l.built) out.insert(l.scene);
      continue;
    }
    // The one scene counts as built only when levels are listed and every one of them is built; an
    // empty list leaves it not built.
    bool built = !m.levels.empty();
    for (const Level& l : m.levels) built = built && l.built;
    if (!built) out.insert(m.scene);
  }
  return out;
}

}  // namespace levels
