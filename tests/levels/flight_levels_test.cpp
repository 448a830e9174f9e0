// The project's flight levels, flown by the autopilot through the player's controls: each one
// can be finished, with every hangar aircraft, and pays what its collectibles earn.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/checker.h"
#include "app/desktop_controls.h"
#include "flight/aircraft_handle.h"
#include "flight/auto_landing.h"
#include "flight/collision_detect.h"
#include "flight/game_manager.h"
#include "flight/heli_controller.h"
#include "flight/plane_activator.h"
#include "flight/speed_booster.h"
#include "menus/menu_manager.h"
#include "missions/checkpoint_controller.h"
#include "missions/completion_zones.h"
#include "missions/follow_checkpoints.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/animation/player.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/device/process.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_manager.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/graphic.h"
#include "props/barrier_trigger.h"
#include "props/complete_effects.h"
#include "props/object_on.h"
#include "props/particles_triggers.h"
#include "props/plan_on.h"
#include "shell/splash_manager.h"
#include "state/keys.h"
#include "state/manifest.h"
#include "state/modes.h"
#include "levels/level_flight.h"
#include "support/banner_clear.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// What a completed level pays, by collectibles taken: cash, and the lives bonus.
struct Reward {
  int cash, bonus;
};
Reward rewardFor(int collected) {
  static const Reward table[] = {{1000, 0}, {1200, 0}, {1800, 0}, {3000, 10000}, {3000, 20000}, {3300, 20000}};
  return table[std::min(collected, 5)];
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
                           << ", at " << f.end.x << " " << f.end.y << " " << f.end.z << ")" << errors();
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
  // The aircraft stopped inside the landing zone, or flew into the volume that lands it, or
  // gave way to the goal's cut-scene.
  if (Engine::get().findComponent<CompletionZone>(true)) {
    EXPECT_FALSE(HeliController::instance->object()->activeSelf()) << "the aircraft gave way at the goal";
  } else if (Engine::get().findComponent<Lvl5Scripts>(true)) {
    EXPECT_FALSE(engine().findWithTag("landstay")) << "a story ends at its goal";
  } else if (Engine::get().findComponent<AutoLanding>()) {
    EXPECT_FALSE(engine().findWithTag("landstay"));
  } else {
    EXPECT_LT(HeliController::instance->currentSpeed(), 0.11f);
    EXPECT_FALSE(HeliController::islanded_Success);
  }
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
    Flight f = flyActiveLevel([](Game_Manager&) {}, [&](int) {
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

// ---- course features, each seen acting in a level that has it --------------------------------

// The classic store of a player who reached `scene`, the level's aircraft chosen.
const levels::Level& classicLevel(const std::string& scene) {
  for (const levels::Level& l : findMode(mode::Classic)->levels)
    if (l.scene == scene) return l;
  throw std::runtime_error(scene + " is no classic level");
}

class CourseFeatures : public FlightLevels {
 protected:
  int enter(const std::string& scene) {
    const levels::Level& l = classicLevel(scene);
    freshStore(mode::Classic, keys::NewLevels);
    Prefs::global().setInt(keys::NewLevels, l.number);
    Prefs::global().setInt(keys::RedCircle, l.number - 1);
    return l.aircraft;
  }
};

TEST_F(CourseFeatures, ATimedLevelIsFinishedInsideItsClock) {
  const int aircraft = enter("Levl2_Final");
  float given = 0;
  Flight f = fly("Levl2_Final", aircraft, [&](Game_Manager&) {
    plane_activator* clock = plane_activator::instance.get();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isTime_Based);
    given = clock->missionTime;
  });
  ASSERT_TRUE(f.completed) << "failed: " << f.failed << errors();
  EXPECT_FALSE(plane_activator::is_missionTimeOver);
  const float left = plane_activator::instance->missionTime;
  EXPECT_GT(left, 0);
  EXPECT_LT(left, given - 60) << "the clock ran during the flight";
}

// No bot: the throttle key open and the stick held over to one side, the aircraft circles the
// airfield until the clock fails the level.
TEST_F(CourseFeatures, ATimedLevelFailsByTheClockWhenTheAircraftOnlyCircles) {
  MenuManager::plane_number = enter("Levl2_Final");
  ASSERT_TRUE(SceneManager::get().loadNow("Levl2_Final"));
  step(1, kDt);
  Game_Manager* gm = Game_Manager::instance.get();
  plane_activator* clock = plane_activator::instance.get();
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(clock, nullptr);
  const float given = clock->missionTime;
  gm->obj_okbtn();
  Input& in = Input::get();
  in.keyDown("E");
  step(30, kDt);  // the stick's rest position is known after its first frames
  Aircraft_Handle* stick = nullptr;
  for (const Ref<Aircraft_Handle>& j : Aircraft_Handle::joysticks)
    if (j && j->isActiveAndEnabled()) stick = j.get();
  ASSERT_NE(stick, nullptr);
  const Vec2 centre{stick->defaultRect.x + stick->guiTouchOffset.x, stick->defaultRect.y + stick->guiTouchOffset.y};
  in.fingerDown(app::Autopilot::kStickFinger, centre);
  step(1, kDt);
  double flown = 0;
  bool tookOff = false;
  for (int i = 0; i < kMaxFrames && !Game_Manager::isFailed; ++i) {
    // Level on the climb-out, then a steady turn at a safe height.
    const float height = HeliController::instance->transform()->position().y;
    tookOff = tookOff || height > 20;
    const float pitch = height < 30 ? 0.4f : 0.0f;  // nose up below 30 m
    in.fingerMove(app::Autopilot::kStickFinger,
                  {centre.x + (tookOff ? 0.5f : 0.0f) * stick->guiTouchOffset.x,
                   centre.y - pitch * stick->guiTouchOffset.y});
    step(1, kDt);
    flown += kDt;
  }
  EXPECT_TRUE(tookOff);
  EXPECT_TRUE(Game_Manager::isFailed);
  EXPECT_FALSE(Game_Manager::isComplete);
  EXPECT_TRUE(plane_activator::is_missionTimeOver) << "failed by something else after " << flown << " s" << errors();
  EXPECT_TRUE(clock->time_end_text->activeSelf());
  EXPECT_NEAR(flown, given, 2.0) << "the clock runs in game time from the objective's OK";
}

// The rings of a trigger chain are passed one after the other, each shown only once the one
// before it is passed, even after an earlier level left the chain's counter behind.
TEST_F(CourseFeatures, TheRingsOfAChainArePassedInOrderFromTheFirst) {
  CheckpointController::Counter = 3;  // where an earlier ring level left it
  const int aircraft = enter("Levl6_Final");
  std::vector<Object*> rings;
  std::vector<int> order;  // the counter after each change
  bool onlyOneShown = true;
  Flight f = fly(
      "Levl6_Final", aircraft, [&](Game_Manager&) {
        // Every ring holds the whole chain; the first is the one shown.
        auto* first = Engine::get().findComponent<CheckpointController>();
        ASSERT_NE(first, nullptr);
        for (const Ref<Object>& r : first->checkpoints) rings.push_back(r.get());
      },
      [&](int) {
        if (order.empty() || order.back() != CheckpointController::Counter) order.push_back(CheckpointController::Counter);
        int shown = 0;
        for (Object* r : rings) shown += r->activeSelf() ? 1 : 0;
        if (shown > 1) onlyOneShown = false;
      });
  ASSERT_TRUE(f.completed) << "failed: " << f.failed << errors();
  ASSERT_GE(rings.size(), 3u);
  std::vector<int> expected;
  for (int n = 0; n <= static_cast<int>(rings.size()); ++n) expected.push_back(n);
  EXPECT_EQ(order, expected);
  EXPECT_TRUE(onlyOneShown);
  for (Object* r : rings) EXPECT_FALSE(r->activeSelf());
  EXPECT_EQ(f.collected, f.chain) << "the stars after the rings";
}

TEST_F(CourseFeatures, TheBoosterVolumeUnlocksTheBoostButtonAndTheBotFiresIt) {
  const int aircraft = enter("Levl9_Final");
  SpeedBooster* booster = nullptr;
  Button* button = nullptr;
  bool lockedAtStart = false, unlocked = false;
  float topBoost = 0;
  Flight f = fly(
      "Levl9_Final", aircraft, [&](Game_Manager&) {
        booster = Engine::get().findComponent<SpeedBooster>();
        ASSERT_NE(booster, nullptr);
        button = booster->getComponent<Button>();
        ASSERT_NE(button, nullptr);
        lockedAtStart = !button->interactable;
      },
      [&](int) {
        unlocked = unlocked || button->interactable;
        if (HeliController* heli = HeliController::instance.get()) topBoost = std::max(topBoost, heli->speedBoost);
      });
  ASSERT_TRUE(f.completed) << "failed: " << f.failed << errors();
  EXPECT_TRUE(lockedAtStart);
  EXPECT_TRUE(unlocked);
  EXPECT_GT(topBoost, 5) << "the nitro fired";
  EXPECT_TRUE(booster->x1_btn->activeSelf()) << "and was ended for the landing";
  EXPECT_EQ(f.collected, f.chain);
}

TEST_F(CourseFeatures, ASeagullStrikesAndTheDragVolumesActDuringTheFlight) {
  const int aircraft = enter("Levl15_Final");
  Rigidbody* body = nullptr;
  bool struck = false, dragHigh = false, dragLowAgain = false;
  Object* smoke = nullptr;
  Flight f = fly(
      "Levl15_Final", aircraft, [](Game_Manager&) {},
      [&](int) {
        HeliController* heli = HeliController::instance.get();
        if (!heli) return;
        if (!body) {
          body = heli->getComponent<Rigidbody>();
          smoke = heli->object()->findChild("SmokeTrail");
        }
        struck = struck || !Engine::get().find("Course/Seagull");
        if (body->drag > 0.5f) dragHigh = true;
        if (dragHigh && body->drag < 0.1f) dragLowAgain = true;
      });
  ASSERT_TRUE(f.completed) << "failed: " << f.failed << errors();
  ASSERT_NE(smoke, nullptr);
  EXPECT_TRUE(struck) << "the seagull was flown into";
  EXPECT_TRUE(smoke->activeSelf()) << "the strike's smoke trail";
  EXPECT_TRUE(dragHigh);
  EXPECT_TRUE(dragLowAgain);
}

// A mast fails the flight that touches it: the aircraft is put against the side of the pole
// (a capsule) half way up, where the bot would never fly.
TEST_F(CourseFeatures, TouchingAMastFailsTheFlight) {
  const int aircraft = enter("Levl3_Final");
  const Vec3 mast(240, 35, 300);  // the level's first mast, 70 m tall, 2 m round
  bool moved = false;
  Flight f = fly(
      "Levl3_Final", aircraft, [](Game_Manager&) {},
      [&](int frame) {
        HeliController* heli = HeliController::instance.get();
        if (moved || !heli || frame < 1500) return;
        heli->transform()->setPosition(mast + Vec3(-3, 0, 0));
        moved = true;
      });
  ASSERT_TRUE(moved);
  EXPECT_TRUE(f.failed) << "completed: " << f.completed;
  EXPECT_LT(f.frames, 1600) << "at once";
}

// The pause dialog's ads: an interstitial and the large banner at the bottom left while it is
// up, the flight's own bottom banner hidden and shown again on resume; no button of the dialog
// lies under the large banner.
TEST_F(FlightLevels, ThePauseDialogShowsItsAdsBesideItsButtons) {
  freshStore(mode::Classic, keys::NewLevels);
  MenuManager::plane_number = 1;
  RecordingAds* ads = RecordingAds::install();
  ASSERT_TRUE(SceneManager::get().loadNow("Levl5_Final"));
  Game_Manager* gm = Game_Manager::instance.get();
  ASSERT_NE(gm, nullptr);
  gm->obj_okbtn();
  step(60, kDt);
  ads->clear();
  gm->onPauseClick();
  step(20, kDt);
  ASSERT_TRUE(gm->pauseDialogue && gm->pauseDialogue->activeInHierarchy());
  EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"hideBanner(topLeft)", "showInterstitialFirst",
                                                        "showBanner(bottomLeftLarge)", "hideBanner(bottom)"}));
  expectButtonsClearOf(*gm->pauseDialogue, BannerPosition::BottomLeftLarge);
  ads->clear();
  gm->onResumeClick();
  step(5, kDt);
  EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"hideBanner(bottomLeftLarge)", "showBanner(bottom)"}));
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
