#pragma once
// A flight level flown by the autopilot from a fresh settings store, for the level tests: the
// fixture that loads a level and flies it to its result, and the built levels of the manifest.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/desktop_controls.h"
#include "flight/game_manager.h"
#include "flight/heli_controller.h"
#include "menus/menu_manager.h"
#include "missions/follow_checkpoints.h"
#include "platform/animation/player.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "state/keys.h"
#include "state/manifest.h"
#include "state/modes.h"
#include "support/harness.h"

namespace aero::test {

constexpr double kDt = 0.02;
constexpr int kMaxFrames = 20000;  // 400 s of game time; the levels take about 240

struct Flight {
  bool completed = false;
  bool failed = false;
  int frames = 0;
  int chain = 0;      // collectibles in the level
  int collected = 0;  // taken by the bot
  bool fuelOfferShown = false;
  Vec3 end{0, 0, 0};
};

class FlightLevels : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    anim::Service::get().join();
    ASSERT_TRUE(SceneManager::get().loadProject(dataDir()));
    app::enableDesktopControls();
  }

 public:
  // A first run's keys as the boot scene leaves them, the mode and level the router started.
  static void freshStore(int mode, const char* levelKey) {
    Prefs& p = Prefs::global();
    p.setInt(keys::Level, 1);
    p.setInt(keys::Sounds, 1);
    p.setInt(keys::ModeSelect, mode);
    p.setInt(levelKey, 1);
  }

 protected:
  // Loads the level, lets `tweak` change its managers before their first frame, and lets the
  // bot fly until a result dialog or the award panel shows; `watch` sees every frame after it
  // ran.
  template <class Tweak, class Watch>
  Flight fly(const std::string& scene, int aircraft, Tweak tweak, Watch watch) {
    MenuManager::plane_number = aircraft;
    if (!SceneManager::get().loadNow(scene)) {
      ADD_FAILURE() << scene << " does not load";
      return Flight();
    }
    return flyActiveLevel(tweak, watch);
  }
  template <class Tweak>
  Flight fly(const std::string& scene, int aircraft, Tweak tweak) {
    return fly(scene, aircraft, tweak, [](int) {});
  }
  Flight fly(const std::string& scene, int aircraft) {
    return fly(scene, aircraft, [](Game_Manager&) {});
  }

  // Flies the level scene that is active now.
  template <class Tweak, class Watch>
  Flight flyActiveLevel(Tweak tweak, Watch watch) {
    Flight f;
    Game_Manager* gm = Game_Manager::instance.get();
    if (!gm) {
      ADD_FAILURE() << SceneManager::get().activeName() << " has no Game_Manager";
      return f;
    }
    tweak(*gm);
    app::Autopilot::get().enable(true);
    for (; f.frames < kMaxFrames; ++f.frames) {
      step(1, kDt);
      watch(f.frames);
      if (gm->alert_fuel && gm->alert_fuel->activeInHierarchy()) f.fuelOfferShown = true;
      if (Game_Manager::isFailed) break;
      bool shown = (gm->completeDialogue && gm->completeDialogue->activeInHierarchy()) ||
                   (gm->D_License && gm->D_License->activeInHierarchy());
      if (Game_Manager::isComplete && shown) break;
    }
    f.completed = Game_Manager::isComplete;
    f.failed = Game_Manager::isFailed;
    f.collected = Game_Manager::sprite_obj_count;
    if (Follow_Checkpoints* chain = Follow_Checkpoints::Chk_instance.get())
      f.chain = static_cast<int>(chain->checkpoints.size());
    if (HeliController* heli = HeliController::instance.get()) f.end = heli->transform()->position();
    return f;
  }
  template <class Tweak>
  Flight flyActiveLevel(Tweak tweak) {
    return flyActiveLevel(tweak, [](int) {});
  }

  static std::string errors() {
    std::string all;
    for (const auto& e : loggedErrors()) all += "\n  " + e;
    return all;
  }
};

// A built level of a flight mode, as the manifest describes it.
struct LevelRow {
  std::string scene;
  int mode;
  std::string levelKey;
  int number;
  int aircraft;  // the one the router lets fly it
  bool award;    // the classic award panel comes first
};

inline void PrintTo(const LevelRow& row, std::ostream* os) { *os << row.scene; }

inline std::vector<LevelRow> manifestFlightLevels() {
  std::vector<LevelRow> rows;
  for (const levels::Mode& m : levels::Manifest::get().modes()) {
    if (m.kind != "flight") continue;
    for (const levels::Level& l : m.levels)
      if (l.built)
        rows.push_back({l.scene, m.number, m.currentLevelKey, l.number, std::max(l.aircraft, 0),
                        m.number == mode::Classic});
  }
  return rows;
}

}  // namespace aero::test
