/*
 * Turns each --watch text into a checked class and member name before the game starts, and at exit
 * reads those members into one JSON object. parseWatch looks the names up in the class registry,
 * so readWatch can repeat the lookup without testing for a miss. buildReport puts the watched
 * values beside the state of the engine, scene, settings and error log, and reportText turns the
 * result into text.
 */
#include "app/report.h"

#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace aero::app {

// `out` is filled while the text is taken apart, so after a false return it may hold half a watch;
// use it only on true.
bool parseWatch(const std::string& text, WatchSpec& out, std::string& error) {
  out.text = text;
  auto statics = text.find("::");
  auto dot = text.find('.');
  // The double colon wins over a dot: "Game::best" gives class Game and static best, "Game.best"
  // the field best.
  if (statics != std::string::npos) {
    out.isStatic = true;
    out.cls = text.substr(0, statics);
    out.member = text.substr(statics + 2);
  } else if (dot != std::string::npos) {
    out.cls = text.substr(0, dot);
    out.member = text.substr(dot + 1);
  } else {
    error = "--watch " + text + ": expected Class.field or Class::static";
    return false;
  }
  const ClassInfo* cls = Registry::get().find(out.cls);
  if (!cls) {
    error = "--watch " + text + ": unknown class " + out.cls;
    return false;
  }
  // "enabled" passes without a field of that name, because readWatch then asks the Behaviour.
  if (out.isStatic ? !cls->findStatic(out.member)
                   : (!cls->findField(out.member) && out.member != "enabled")) {
    error = "--watch " + text + ": " + out.cls + " has no " + (out.isStatic ? "static " : "field ") + out.member;
    return false;
  }
  return true;
}

// Needs a spec that parseWatch accepted. The value is null when no component of the class is
// found.
nlohmann::json readWatch(const WatchSpec& watch) {
  const ClassInfo* cls = Registry::get().find(watch.cls);
  if (watch.isStatic) return cls->findStatic(watch.member)->get();
  Component* c = Engine::get().findComponent(*cls);
  if (!c) c = Engine::get().findComponent(*cls, true);
  if (!c) return nullptr;
  if (watch.member == "enabled" && !cls->findField("enabled")) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return b ? nlohmann::json(b->enabled()) : nlohmann::json(nullptr);
  }
  return cls->findField(watch.member)->write(*c);
}

nlohmann::json buildReport(std::uint64_t frames, const std::vector<WatchSpec>& watches) {
  const TimeState& t = Engine::get().time();
  nlohmann::json report;
  report["scene"] = SceneManager::get().activeName();
  report["buildIndex"] = SceneManager::get().activeBuildIndex();
  report["dataDir"] = dataDir().string();
  report["frames"] = frames;
  report["gameTime"] = t.time;
  report["timeScale"] = t.timeScale;
  report["prefs"] = {{"ints", Prefs::global().ints()}, {"strings", Prefs::global().strings()}};
  report["errors"] = loggedErrors();
  nlohmann::json watch = nlohmann::json::object();
  // Keyed by the text as given, so a watch given twice appears once.
  for (const auto& w : watches) watch[w.text] = readWatch(w);
  report["watch"] = watch;
  return report;
}

// Logged errors and stored texts may hold bytes that are not UTF-8 (a name from a file, a
// setting); a strict dump would throw them away with the whole report.
std::string reportText(const nlohmann::json& report) {
  return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace aero::app
