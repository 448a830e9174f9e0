/*
 * Takes a command line through one run of the game: parse the options, answer the query modes, set
 * up the services, play, then report. Everything that can be refused early (watches, input script,
 * recording file, settings, build list, scene name) is checked before the first frame, and each
 * refusal returns 2. The frame loop is runHeadless or runWindowed, both fed by the same RunSetup.
 * After a loop that ends with 0, the settings are flushed and the recording closed before the
 * report is printed.
 */
#include "app/runner.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/autopilot.h"
#include "app/checker.h"
#include "app/desktop_controls.h"
#include "app/options.h"
#include "app/report.h"
#include "app/script.h"
#include "app/window_loop.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "shell/player_settings.h"

namespace aero::app {
namespace {

// The settings store's frame hooks: it writes at most once a frame, within a second of a change.
class PrefsFrames : public EngineService {
 public:
  void beginFrame() override { Prefs::global().beginFrame(); }
  void endFrame() override { Prefs::global().endFrame(Engine::get().time().realtime); }
};

}  // namespace

// The registry as scene data sees it: for writing scenes and content tools.
nlohmann::json describeClasses() {
  // The result maps a class name to its parent, whether it can be created, and its fields, methods
  // and statics. Fields and methods include the inherited ones; statics are those the class itself
  // declares.
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, cls] : Registry::get().classes()) {
    nlohmann::json c;
    c["parent"] = cls->parentName;
    c["addable"] = static_cast<bool>(cls->create);
    nlohmann::json fields = nlohmann::json::object();
    for (const FieldInfo* f : cls->allFields()) fields[f->name] = f->type.describe();
    c["fields"] = fields;
    nlohmann::json methods = nlohmann::json::object();
    // Walks from the class up to its root and keeps the first entry of each name, so a method
    // declared again in a derived class hides its parent's.
    for (const ClassInfo* k = cls.get(); k; k = k->parent())
      for (const MethodInfo& m : k->methods)
        if (!methods.contains(m.name)) methods[m.name] = m.isRoutine ? "routine" : argKindName(m.arg);
    c["methods"] = methods;
    nlohmann::json statics = nlohmann::json::array();
    for (const StaticInfo& s : cls->statics) statics.push_back(s.name);
    c["statics"] = statics;
    out[name] = c;
  }
  return out;
}

int run(int argc, char** argv) {
  Options opt;
  // A status here means the run is over already, and its value becomes the exit status.
  if (auto status = parseOptions(argc, argv, opt)) return *status;
  if (!opt.dataDir.empty()) setDataDir(opt.dataDir);

  // The two query modes return before the settings file is opened or a scene is loaded. The data
  // folder is set above them because the scene check reads it.
  if (opt.listClasses) {
    std::cout << describeClasses().dump(1) << "\n";
    return 0;
  }
  if (opt.checkScenes) {
    setLogVerbose(false);
    const SceneCheck check = checkScenes(dataDir());
    for (auto& f : check.faults) std::cout << f << "\n";
    // Planned scenes are no fault: the check gates what is built.
    if (!check.notBuilt.empty()) {
      std::cout << "not built yet (" << check.notBuilt.size() << "):";
      for (auto& name : check.notBuilt) std::cout << " " << name;
      std::cout << "\n";
    }
    std::cout << (check.faults.empty() ? "scenes ok" : std::to_string(check.faults.size()) + " scene faults")
              << "\n";
    return check.faults.empty() ? 0 : 1;
  }

  // The watches are parsed now, so a misspelt class or field ends the run at once and not after a
  // long game; buildReport relies on this check.
  std::vector<WatchSpec> watches;
  for (auto& w : opt.watch) {
    WatchSpec spec;
    std::string error;
    if (!parseWatch(w, spec, error)) {
      std::cerr << "aerodrome: " << error << "\n";
      return 2;
    }
    watches.push_back(spec);
  }

  std::optional<std::vector<ScriptEvent>> script;
  if (!opt.input.empty()) {
    std::string error;
    script = readScript(opt.input, error);
    if (!script) {
      std::cerr << "aerodrome: " << error << "\n";
      return 2;
    }
  }
  // Lives until run returns, since RunSetup and the feed listener hold a pointer to it. Without
  // --record it stays closed and drops the lines it is given.
  Recorder recorder;
  if (!opt.record.empty() && !recorder.open(opt.record)) {
    std::cerr << "aerodrome: cannot write the recording " << opt.record.string() << "\n";
    return 2;
  }

  if (opt.report) setLogVerbose(false);
  device::setHeadless(opt.headless);
  audio::setMuted(opt.mute || opt.headless);
  ads::configure(opt.ads);
  if (!Prefs::global().open(opt.prefs.empty() ? defaultPrefsFile() : opt.prefs)) {
    std::cerr << "aerodrome: " << Prefs::global().openError() << "\n";
    return 2;
  }
  // Needs the open store, and comes before the --fullscreen option so that the option has the last
  // word over the stored choice.
  player_settings::applyStored();
  if (opt.fullscreen) device::setFullscreen(true);  // for this run only; the store keeps its choice
  static PrefsFrames prefsFrames;  // outlives every run: services are not owned by the engine
  Engine::get().addService(&prefsFrames, ServiceSlot::Settings);

  SceneManager& sm = SceneManager::get();
  if (!sm.loadProject(dataDir())) {
    std::cerr << "aerodrome: cannot read the project's build list under " << dataDir().string() << "\n";
    return 2;
  }
  // The name can be looked up only after loadProject has read the build list; a negative index
  // means it is not in there.
  if (!opt.scene.empty() && sm.buildIndexOf(opt.scene) < 0) {
    std::cerr << "aerodrome: unknown scene \"" << opt.scene << "\"\n";
    return 2;
  }

  if (opt.headless && !opt.screenshot.empty())
    std::cerr << "aerodrome: --screenshot needs a window; ignored in a headless run\n";
  enableDesktopControls();
  if (opt.autopilot) enableAutopilot();
  RunSetup setup{opt, script ? std::move(*script) : std::vector<ScriptEvent>{}, &recorder};
  int status = opt.headless ? runHeadless(setup) : runWindowed(setup);
  // A failed loop leaves here, without the flush below and without a report.
  if (status != 0) return status;

  std::uint64_t frames = Engine::get().time().frameCount;
  // The store writes with a delay, so a change made in the last frames may still be waiting.
  Prefs::global().flush();
  recorder.close();
  if (opt.report) std::cout << reportText(buildReport(frames, watches)) << std::endl;
  return 0;
}

// Without --scene the game starts at build index 0, as the build list orders it.
bool startFirstScene(const Options& opt) {
  SceneManager& sm = SceneManager::get();
  return opt.scene.empty() ? sm.loadNow(0) : sm.loadNow(opt.scene);
}

// The listener reads `*frame` at each input, so the caller's counter must outlive it, and the
// caller must clear the listener before that counter goes away.
void recordInput(RunSetup& setup, const std::uint64_t* frame) {
  if (!setup.recorder || !setup.recorder->isOpen()) return;
  Recorder* recorder = setup.recorder;
  Input::get().setFeedListener([recorder, frame](const std::string& action) { recorder->line(*frame, action); });
}

// Moves the script out of `setup`, so a setup serves one run. Returns 2 when the first scene does
// not load.
int runHeadless(RunSetup& setup) {
  if (!startFirstScene(setup.options)) return 2;
  ScriptPlayer player(std::move(setup.script), setup.recorder);
  // The step is fixed and not measured, so game time does not depend on the speed of the machine;
  // at the default, 60 frames make one second.
  const double dt = setup.options.dt.value_or(1.0 / 60.0);
  std::uint64_t frame = 0;
  recordInput(setup, &frame);
  for (;; ++frame) {
    // Tested before the frame runs: a limit of 3 plays frames 0, 1 and 2, and a limit of 0 plays
    // none. Without a limit the loop goes on until the game asks to quit, even when the script has
    // run out.
    if (setup.options.frames && frame >= *setup.options.frames) break;
    player.apply(frame);
    Engine::get().frame(dt);
    if (Engine::get().quitRequested()) break;
  }
  // The listener points at the local `frame`, which ends with this function.
  Input::get().setFeedListener(nullptr);
  return 0;
}

}  // namespace aero::app
