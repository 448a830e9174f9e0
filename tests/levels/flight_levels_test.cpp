// The project's flight levels, flown by the autopilot through the player's controls: each one
// can be finished, with every hangar aircraft, and pays what its collectibles earn.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/checker.h"

#include "app/autopilot.h"
#include "app/desktop_controls.h"
#include "flight/collision_detect.h"
#include "flight/game_manager.h"
#include "flight/heli_controller.h"
#include "menus/menu_manager.h"
#include "missions/follow_checkpoints.h"
#include "platform/ads/house_ads.h"
#include "platform/animation/player.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/device/process.h"
#include "platform/prefs/prefs.h"
#include "platform/terrain/terrain.h"
#include "platform/scene/scene_manager.h"
#include "platform/physics/physics.h"
#include "props/barrier_trigger.h"
#include "props/complete_effects.h"
#include "props/object_on.h"
#include "props/particles_triggers.h"
#include "props/plan_on.h"
#include "platform/ui/graphic.h"
#include "shell/splash_manager.h"
#include "state/keys.h"
#include "state/manifest.h"
#include "state/modes.h"
#include "support/harness.h"

namespace aero::test {
namespace {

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
  // bot fly until a result dialog or the award panel shows.
  template <class Tweak>
  Flight fly(const std::string& scene, int aircraft, Tweak tweak) {
    MenuManager::plane_number = aircraft;
    if (!SceneManager::get().loadNow(scene)) {
      ADD_FAILURE() << scene << " does not load";
      return Flight();
    }
    return flyActiveLevel(tweak);
  }
  Flight fly(const std::string& scene, int aircraft) {
    return fly(scene, aircraft, [](Game_Manager&) {});
  }

  // Flies the level scene that is active now; `everyFrame` looks on after each frame.
  template <class Tweak>
  Flight flyActiveLevel(Tweak tweak, const std::function<void()>& everyFrame = {}) {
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
      if (everyFrame) everyFrame();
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

  static std::string errors() {
    std::string all;
    for (const auto& e : loggedErrors()) all += "\n  " + e;
    return all;
  }
};

// What a completed level pays, by collectibles taken: cash, and the lives bonus.
struct Reward {
  int cash, bonus;
};
Reward rewardFor(int collected) {
  static const Reward table[] = {{1000, 0}, {1200, 0}, {1800, 0}, {3000, 10000}, {3000, 20000}, {3300, 20000}};
  return table[std::min(collected, 5)];
}

// A built level of a flight mode, as the manifest describes it.
struct LevelRow {
  std::string scene;
  int mode;
  std::string levelKey;
  int number;
  int aircraft;  // the one the router lets fly it
  bool award;    // the classic award panel comes first
};

void PrintTo(const LevelRow& row, std::ostream* os) { *os << row.scene; }

std::vector<LevelRow> manifestFlightLevels() {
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

// A fresh store as a player leaves it on reaching the level: the levels before it won, their
// awards shown.
void storeReaching(const LevelRow& row) {
  FlightLevels::freshStore(row.mode, row.levelKey.c_str());
  Prefs::global().setInt(row.levelKey, row.number);
  Prefs::global().setInt(findMode(row.mode)->frontierKey, row.number - 1);
  Prefs::global().setInt(keys::Level, row.number);
}

class EachLevel : public FlightLevels, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(EachLevel, TheBotFinishesItWithEveryCollectibleAndIsPaidForThem) {
  const LevelRow& row = GetParam();
  storeReaching(row);
  Flight f = fly(row.scene, row.aircraft);

  ASSERT_TRUE(f.completed) << row.scene << ": not completed after " << f.frames << " frames (failed: " << f.failed
                           << ")" << errors();
  EXPECT_FALSE(f.failed);
  EXPECT_GE(f.chain, 5) << "a level's course has at least five collectibles";
  EXPECT_EQ(f.collected, f.chain) << "the bot missed collectibles";
  EXPECT_TRUE(loggedErrors().empty()) << errors();

  const Reward r = rewardFor(f.collected);
  Prefs& p = Prefs::global();
  EXPECT_EQ(p.getInt(keys::p_Cash), r.cash);
  EXPECT_EQ(p.getInt(keys::health_Index), 100000 + r.bonus);
  Game_Manager* gm = Game_Manager::instance.get();
  ASSERT_NE(gm, nullptr);
  if (row.award) {
    EXPECT_TRUE(gm->D_License->activeInHierarchy()) << "the classic award panel";
    EXPECT_FALSE(gm->completeDialogue->activeInHierarchy());
    EXPECT_EQ(p.getInt(keys::Level), row.number + 1);
    EXPECT_EQ(p.getInt(row.levelKey), row.number) << "progress waits for the completion dialog";
    gm->D_lic_Okbtn();  // the award's OK
  }
  step(2, kDt);  // the dialog's components start at the next frame
  EXPECT_TRUE(gm->completeDialogue->activeInHierarchy());
  EXPECT_EQ(gm->lifeCash->text, std::to_string(r.bonus));
  EXPECT_EQ(gm->cashEarned->text, std::to_string(r.cash));
  // The dialog's own bookkeeping moved the mode on to the next level.
  EXPECT_EQ(p.getInt(row.levelKey), row.number + 1);
  EXPECT_EQ(p.getInt(findMode(row.mode)->frontierKey), row.number);
  // The aircraft stopped inside the landing zone.
  EXPECT_LT(HeliController::instance->currentSpeed(), 0.11f);
  EXPECT_FALSE(HeliController::islanded_Success);
}

INSTANTIATE_TEST_SUITE_P(ProjectLevels, EachLevel, ::testing::ValuesIn(manifestFlightLevels()),
                         [](const auto& info) { return info.param.scene; });

class EachAircraft : public FlightLevels, public ::testing::WithParamInterface<int> {};

TEST_P(EachAircraft, FliesTheTrainingLevelToTheEnd) {
  freshStore(1, keys::T_NewLevels);
  Flight f = fly("Level1NewMode", GetParam());
  ASSERT_TRUE(f.completed) << "aircraft " << GetParam() << " (failed: " << f.failed << ")" << errors();
  EXPECT_EQ(f.collected, f.chain);
  // The chosen aircraft flew, and only it.
  ASSERT_NE(HeliController::instance.get(), nullptr);
  EXPECT_EQ(HeliController::instance->object()->name(), "Plane" + std::to_string(GetParam() + 1));
}

INSTANTIATE_TEST_SUITE_P(Hangar, EachAircraft, ::testing::Range(0, 6));

// The volumes that dress a course are set off by the aircraft flying it: the lamps light and go
// dark again, the canons fire and are cleared away, the banners and crates show, the barrier
// cubes rise, the crate's confetti burst.
TEST_F(FlightLevels, TheBotSetsOffThePropsAlongItsCourse) {
  struct Seen {
    int lamps = 0, canons = 0, shows = 0, parties = 0, barriers = 0;
  } seen;
  for (const LevelRow& row : manifestFlightLevels()) {
    SCOPED_TRACE(row.scene);
    Engine::get().reset();
    Prefs::global().reset();
    storeReaching(row);
    MenuManager::plane_number = row.aircraft;
    ASSERT_TRUE(SceneManager::get().loadNow(row.scene));
    auto all = [](auto* type) {
      using T = std::remove_pointer_t<decltype(type)>;
      std::vector<Ref<T>> out;
      for (auto& root : Engine::get().activeScene().roots())
        for (T* c : root->getComponentsInChildren<T>(true)) out.push_back(c);
      return out;
    };
    auto lamps = all(static_cast<ObjectOn_*>(nullptr));
    auto canons = all(static_cast<Particles_triggers*>(nullptr));
    auto shows = all(static_cast<PlanOn*>(nullptr));
    auto parties = all(static_cast<CompleteEffects*>(nullptr));
    auto barriers = all(static_cast<BarrierTrigger*>(nullptr));
    for (auto& l : lamps) ASSERT_FALSE(l->pointLight->enabled());
    for (auto& c : canons) ASSERT_TRUE(c->canon1 && c->canon2 && !c->canon1->activeSelf());
    for (auto& s : shows) ASSERT_FALSE(s->Plan->activeSelf());
    for (auto& p : parties) ASSERT_FALSE(p->Particles->activeSelf());
    for (auto& b : barriers) ASSERT_FALSE(b->AnimCubes->enabled());

    std::set<const void*> lit, fired, shown;
    Flight f = flyActiveLevel([](Game_Manager&) {}, [&] {
      for (auto& l : lamps)
        if (l->pointLight && l->pointLight->enabled() && l->pointLight->object()->activeInHierarchy()) lit.insert(&l);
      for (auto& c : canons)
        if (c->canon1 && c->canon1->activeInHierarchy() && c->canon2->activeInHierarchy()) fired.insert(&c);
      for (auto& s : shows)
        if (s->Plan && s->Plan->activeInHierarchy()) shown.insert(&s);
    });
    ASSERT_TRUE(f.completed) << errors();
    EXPECT_EQ(lit.size(), lamps.size()) << "every lamp lit as the aircraft passed";
    for (auto& l : lamps) EXPECT_FALSE(l->pointLight->object()->activeSelf()) << "and went dark again";
    EXPECT_EQ(fired.size(), canons.size()) << "every canon fired";
    for (auto& c : canons) EXPECT_TRUE(!c->canon1 && !c->canon2) << "and was cleared away";
    EXPECT_EQ(shown.size(), shows.size()) << "everything the aircraft uncovers showed";
    for (auto& p : parties) EXPECT_TRUE(p->Particles->activeSelf()) << "the crate set off the confetti";
    for (auto& b : barriers) EXPECT_TRUE(b->AnimCubes->enabled()) << "the cubes rose";
    EXPECT_TRUE(loggedErrors().empty()) << errors();
    seen.lamps += static_cast<int>(lamps.size());
    seen.canons += static_cast<int>(canons.size());
    seen.shows += static_cast<int>(shows.size());
    seen.parties += static_cast<int>(parties.size());
    seen.barriers += static_cast<int>(barriers.size());
  }
  EXPECT_GT(seen.lamps, 0);
  EXPECT_GT(seen.canons, 0);
  EXPECT_GT(seen.shows, seen.parties) << "banners as well as crates";
  EXPECT_GT(seen.parties, 0);
  EXPECT_GT(seen.barriers, 0);
}

TEST_F(FlightLevels, TheBotTakesTheBonusFuelWhenTheGaugeRunsLow) {
  freshStore(2, keys::NewLevels);
  // A thirsty engine: the offer comes up after ten steps (120 s), half-way round the course,
  // and the refill lasts the rest of the flight.
  Flight f = fly("Levl5_Final", 1, [](Game_Manager& gm) { gm.fuel_decrease_rate = 12; });
  EXPECT_TRUE(f.fuelOfferShown);
  ASSERT_TRUE(f.completed) << "failed: " << f.failed << errors();
  EXPECT_FALSE(Game_Manager::instance->alert_fuel->activeInHierarchy());
}

TEST_F(FlightLevels, TheBotClosesAnInterstitialThatCoversTheLevel) {
  freshStore(1, keys::T_NewLevels);
  ASSERT_TRUE(ads::configure("house"));
  HouseAds* house = HouseAds::current();
  ASSERT_NE(house, nullptr);
  house->showInterstitial();  // starts loading one
  step(static_cast<int>(HouseAds::kLoadSeconds / kDt) + 2, kDt);
  bool covered = false;
  Flight f = fly("Level1NewMode", 0, [&](Game_Manager&) {
    house->showInterstitial();  // the router's ad, still up when the level starts
    covered = house->interstitialShowing();
  });
  EXPECT_TRUE(covered);
  EXPECT_FALSE(house->interstitialShowing());
  ASSERT_TRUE(f.completed) << "failed: " << f.failed << errors();
}

TEST_F(FlightLevels, TheHillsAroundTheAirfieldAreSolid) {
  freshStore(1, keys::T_NewLevels);
  MenuManager::plane_number = 0;
  ASSERT_TRUE(SceneManager::get().loadNow("Level1NewMode"));
  step(1, kDt);
  Game_Manager::instance->obj_okbtn();  // after the manager's start, which froze the level
  step(30, kDt);
  HeliController* heli = HeliController::instance.get();
  ASSERT_NE(heli, nullptr);
  // Out by the boundary, low over a hillside: the next frames put the airframe into it.
  const float x = 640, z = 640, ground = terrainHeight(x, z);
  ASSERT_GT(ground, 15);
  heli->transform()->setPosition({x, ground + 0.5f, z});
  step(10, kDt);

  EXPECT_TRUE(Game_Manager::isFailed);
  EXPECT_TRUE(collisionDetect::environment_collision);
  EXPECT_EQ(Prefs::global().getInt(keys::Failed), 1);
}

TEST_F(FlightLevels, TheSameRunEndsTheSameWay) {
  Flight first, second;
  for (Flight* f : {&first, &second}) {
    Engine::get().reset();
    Prefs::global().reset();
    freshStore(2, keys::NewLevels);
    *f = fly("Levl1_Final", 0);
    ASSERT_TRUE(f->completed);
  }
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.end.x, second.end.x);
  EXPECT_EQ(first.end.y, second.end.y);
  EXPECT_EQ(first.end.z, second.end.z);
}

// The restart goes through the loading overlay, which sets full speed when its load is done;
// the restarted level must still wait behind its objective panel as a first start does.
TEST_F(FlightLevels, ARestartedLevelWaitsBehindItsObjectivePanel) {
  freshStore(mode::Classic, keys::NewLevels);
  MenuManager::plane_number = 1;
  ASSERT_TRUE(SceneManager::get().loadNow("Levl5_Final"));
  step(1, kDt);
  Game_Manager* first = Game_Manager::instance.get();
  ASSERT_NE(first, nullptr);
  first->obj_okbtn();
  step(50, kDt);
  ASSERT_FLOAT_EQ(Time::timeScale(), 1);

  first->onRestartClick();
  int frames = 0;
  for (; frames < 500; ++frames) {
    step(1, kDt);
    if (Game_Manager::instance.get() != first && !Engine::get().findComponent<SplashManager>()) break;
  }
  ASSERT_LT(frames, 500) << "the level did not come back" << errors();
  Game_Manager* again = Game_Manager::instance.get();
  ASSERT_NE(again, nullptr);
  step(100, kDt);
  EXPECT_TRUE(again->Objective_pnl->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the restarted level runs behind its objective panel";
  again->obj_okbtn();
  step(1, kDt);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(loggedErrors().empty()) << errors();
}

// A designer's new level: one entry in the manifest, nothing else. The generators build its
// scene, the scene check takes it as built, the level page's button and the router reach it,
// the bot flies it and the completion dialog counts it as the mode's last level.
TEST_F(FlightLevels, ATrainingLevelWrittenOnlyAsDataIsBuiltRoutedAndFlown) {
  namespace fs = std::filesystem;
  const fs::path source = dataDir();
  const fs::path data = fs::temp_directory_path() / ("aero-data-level-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data / "scenes" / "templates");
  fs::create_directory_symlink(source / "assets", data / "assets");
  fs::create_directory_symlink(source / "config", data / "config");
  fs::copy_file(source / "scenes" / "tags.json", data / "scenes" / "tags.json");

  nlohmann::json manifest;
  std::ifstream(source / "scenes" / "levels.json") >> manifest;
  for (auto& m : manifest["modes"]) {
    if (m["number"] != mode::Training) continue;
    m["count"] = 11;
    m["levels"].push_back(nlohmann::json::parse(R"({
      "scene": "Level11NewMode",
      "objective": "Fly the loop round the western hills and land.",
      "place": {"setting": "lake", "airport": "east", "sky": ["#7aa7d8", "#f0e6d2"],
                "water": [{"centre": [350, 350], "size": [200, 200]}]},
      "course": {"stars": [[0, 12, -120], [-40, 16, 140], [-160, 20, 260], [-280, 18, 120], [-240, 14, -160]]},
      "task": {"fuel_rate": 25}
    })"));
  }
  std::ofstream(data / "scenes" / "levels.json") << manifest.dump(1);
  const auto run = device::runAndWait({"python3", (source / "tools" / "scenes" / "generate.py").string(), "--manifest",
                                       (data / "scenes" / "levels.json").string(), "--out", (data / "scenes").string()});
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_TRUE(fs::exists(data / "scenes" / "Level11NewMode.json"));

  setDataDir(data);
  const app::SceneCheck check = app::checkScenes(data);
  for (const auto& fault : check.faults) ADD_FAILURE() << fault;
  EXPECT_FALSE(check.notBuilt.count("Level11NewMode"));
  ASSERT_EQ(levelCount(mode::Training), 11);

  // The player picks level 11 on the training page and presses play.
  clearLoggedErrors();
  freshStore(mode::Training, keys::T_NewLevels);
  Prefs::global().setInt(keys::T_RedCircle, 10);
  ASSERT_TRUE(SceneManager::get().loadNow("MainMenu"));
  step(1, kDt);
  MenuManager* menu = Engine::get().findComponent<MenuManager>();
  ASSERT_NE(menu, nullptr);
  menu->Trainnig_Lvls(11);
  menu->PlayLvlBtn();
  for (int i = 0; i < 2000 && SceneManager::get().activeName() == "MainMenu"; ++i) step(1, kDt);
  ASSERT_EQ(SceneManager::get().activeName(), "Level11NewMode") << errors();

  const Flight f = flyActiveLevel([](Game_Manager&) {});
  ASSERT_TRUE(f.completed) << "failed: " << f.failed << errors();
  EXPECT_EQ(f.collected, 5);
  step(2, kDt);
  EXPECT_EQ(Prefs::global().getInt(keys::T_NewLevels), 12) << "the mode is finished";
  EXPECT_EQ(Prefs::global().getInt(keys::T_RedCircle), 11);
  EXPECT_TRUE(loggedErrors().empty()) << errors();

  setDataDir(source);
  fs::remove_all(data);
}

}  // namespace
}  // namespace aero::test
