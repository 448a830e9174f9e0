// The soak: every built scene of the build list in turn, headless, under random touches, keys
// and calls of the scene's own methods, for a given number of frames each and passes over the
// list. Reports transforms that turn NaN or infinite, and resident memory that keeps growing
// from one pass to the next; a crash or a sanitizer report ends the run with the scene and seed
// printed just before. Exit 0 when clean, 1 on a finding, 2 for bad arguments.
//   aerodrome_soak [--frames N] [--passes P] [--seed S] [--max-growth-mb M] [--data DIR]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace {

using namespace aero;

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The first object under `o` whose world transform is not finite, or null.
const Object* badTransform(const Object& o) {
  const Transform* t = o.transform();
  const Quat q = t->rotation();
  if (!finite(t->position()) || !finite(t->localScale()) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
      !std::isfinite(q.z) || !std::isfinite(q.w))
    return &o;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (const Object* bad = badTransform(*o.child(i))) return bad;
  return nullptr;
}

void collect(Object& o, std::vector<Component*>& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) out.push_back(c.get());
  for (std::size_t i = 0; i < o.childCount(); ++i) collect(*o.child(i), out);
}

const char* const kKeys[] = {"Escape", "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space",
                             "Left Shift", "Return", "Gamepad A", "Gamepad B", "Gamepad Start"};

class Soak {
 public:
  explicit Soak(unsigned seed) : rng_(seed) {}

  // One frame's worth of random input.
  void poke() {
    Input& in = Input::get();
    std::uniform_real_distribution<float> x(0, static_cast<float>(in.screenWidth()));
    std::uniform_real_distribution<float> y(0, static_cast<float>(in.screenHeight()));
    std::uniform_int_distribution<int> what(0, 9), finger(0, 3);
    switch (what(rng_)) {
      case 0: in.fingerDown(finger(rng_), {x(rng_), y(rng_)}); break;
      case 1: in.fingerMove(finger(rng_), {x(rng_), y(rng_)}); break;
      case 2: in.fingerUp(finger(rng_)); break;
      case 3: in.keyDown(kKeys[pick(std::size(kKeys))]); break;
      case 4: in.keyUp(kKeys[pick(std::size(kKeys))]); break;
      case 5: call(); break;
      default: break;  // quiet frames let what was started run
    }
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  // A random method of a random active component, as a bound button would call it.
  void call() {
    std::vector<Component*> all;
    for (const auto& root : Engine::get().activeScene().roots()) collect(*root, all);
    if (all.empty()) return;
    Component* c = all[pick(all.size())];
    std::vector<const MethodInfo*> methods;
    for (const ClassInfo* k = &c->classInfo(); k; k = k->parent())
      for (const MethodInfo& m : k->methods)
        if (m.isRoutine || m.arg == ArgKind::None || m.arg == ArgKind::Int || m.arg == ArgKind::Bool)
          methods.push_back(&m);
    if (methods.empty()) return;
    const MethodInfo& m = *methods[pick(methods.size())];
    if (m.isRoutine) {
      if (auto* b = dynamic_cast<Behaviour*>(c)) b->startRoutine(m.name);
      return;
    }
    Value arg;
    if (m.arg == ArgKind::Int) arg = std::uniform_int_distribution<int>(-1, 8)(rng_);
    if (m.arg == ArgKind::Bool) arg = pick(2) == 0;
    m.invoke(*c, arg);
  }

  std::mt19937 rng_;
};

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t frames = 300;
  int passes = 2;
  unsigned seed = 1;
  double maxGrowthMb = 256;
  std::filesystem::path data;
  CLI::App app{"Soaks every built scene under random input."};
  app.add_option("--frames", frames, "Frames per scene and pass")->check(CLI::Range(1, 100000000));
  app.add_option("--passes", passes, "Passes over the build list (memory is compared between them)")
      ->check(CLI::Range(1, 1000));
  app.add_option("--seed", seed, "Seed of the random input");
  app.add_option("--max-growth-mb", maxGrowthMb, "Resident growth from the first pass to the last that is a finding")
      ->check(CLI::Range(0.0, 1e6));
  app.add_option("--data", data, "The folder holding scenes/ and assets/")->check(CLI::ExistingDirectory);
  CLI11_PARSE(app, argc, argv);
  if (!data.empty()) setDataDir(data);

  setLogVerbose(false);
  device::setHeadless(true);
  audio::setMuted(true);
  ads::configure("house");
  const auto prefsDir = std::filesystem::temp_directory_path() / ("aero-soak-" + std::to_string(::getpid()));
  Prefs::global().open(prefsDir / "prefs.json");
  SceneManager& sm = SceneManager::get();
  if (!sm.loadProject(dataDir())) {
    std::cerr << "soak: cannot read the build list under " << dataDir().string() << "\n";
    return 2;
  }
  // Every built scene, as the build list stands now: planned ones have no file yet.
  std::vector<std::string> scenes;
  for (const std::string& name : sm.buildList())
    if (std::filesystem::is_regular_file(sm.sceneFile(name))) scenes.push_back(name);

  Soak soak(seed);
  int findings = 0;
  double firstPassMb = 0;
  const double dt = 1.0 / 30.0;
  for (int pass = 0; pass < passes; ++pass) {
    for (const std::string& name : scenes) {
      std::cout << "soak: pass " << pass + 1 << " scene " << name << " seed " << seed << std::endl;
      if (!sm.loadNow(name)) {
        std::cout << "soak: FINDING: scene " << name << " does not load\n";
        ++findings;
        continue;
      }
      bool reported = false;
      for (std::uint64_t f = 0; f < frames; ++f) {
        soak.poke();
        Engine::get().frame(dt);
        if (reported) continue;
        for (Scene* s : {&Engine::get().activeScene(), &Engine::get().persistentScene()})
          for (const auto& root : s->roots())
            if (const Object* bad = badTransform(*root); bad && !reported) {
              std::cout << "soak: FINDING: " << name << " frame " << f << ": " << bad->path()
                        << " has a transform that is not finite\n";
              reported = true;
              ++findings;
            }
      }
    }
    if (pass == 0) firstPassMb = residentMb();
  }
  const double lastMb = residentMb();
  std::cout << "soak: " << scenes.size() << " scenes, " << passes << " passes of " << frames
            << " frames; resident " << static_cast<long>(firstPassMb) << " MB after the first pass, "
            << static_cast<long>(lastMb) << " MB at the end\n";
  if (passes > 1 && lastMb - firstPassMb > maxGrowthMb) {
    std::cout << "soak: FINDING: resident memory grew by " << static_cast<long>(lastMb - firstPassMb)
              << " MB between the first pass and the last\n";
    ++findings;
  }
  // Tear the last scene down, so the leak check at exit sees only what was truly lost.
  Engine::get().reset();
  SceneManager::get().reset();
  Prefs::global().reset();
  std::error_code ec;
  std::filesystem::remove_all(prefsDir, ec);
  std::cout << (findings ? "soak: " + std::to_string(findings) + " findings" : std::string("soak: clean")) << "\n";
  return findings ? 1 : 0;
}
