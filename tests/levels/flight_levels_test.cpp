// The project's flight levels, flown by the autopilot through the player's controls: each one
// can be finished, with every hangar aircraft, and pays what its collectibles earn.
#include <cmath>
#include <cstring>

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
#include "platform/prefs/prefs.h"
#include "platform/terrain/terrain.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "state/keys.h"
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
    Engine::get().addService(&anim::Service::get());
    ASSERT_TRUE(SceneManager::get().loadProject(dataDir()));
    app::enableDesktopControls();
  }

  // A first run's keys as the boot scene leaves them, the mode and level the router started.
  static void freshStore(int mode, const char* levelKey) {
    Prefs& p = Prefs::global();
    p.setInt(keys::Level, 1);
    p.setInt(keys::Sounds, 1);
    p.setInt(keys::ModeSelect, mode);
    p.setInt(levelKey, 1);
  }

  // Loads the level, lets `tweak` change its managers before their first frame, and lets the
  // bot fly until a result dialog or the award panel shows.
  template <class Tweak>
  Flight fly(const std::string& scene, int aircraft, Tweak tweak) {
    Flight f;
    MenuManager::plane_number = aircraft;
    if (!SceneManager::get().loadNow(scene)) {
      ADD_FAILURE() << scene << " does not load";
      return f;
    }
    Game_Manager* gm = Game_Manager::instance.get();
    if (!gm) {
      ADD_FAILURE() << scene << " has no Game_Manager";
      return f;
    }
    tweak(*gm);
    app::Autopilot::get().enable(true);
    for (; f.frames < kMaxFrames; ++f.frames) {
      step(1, kDt);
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
  Flight fly(const std::string& scene, int aircraft) {
    return fly(scene, aircraft, [](Game_Manager&) {});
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

struct LevelRow {
  const char* scene;
  int mode;
  const char* levelKey;
  int aircraft;  // the one the router lets fly it
  bool award;    // the classic award panel comes first
};

void PrintTo(const LevelRow& row, std::ostream* os) { *os << row.scene; }

class EachLevel : public FlightLevels, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(EachLevel, TheBotFinishesItWithEveryCollectibleAndIsPaidForThem) {
  const LevelRow& row = GetParam();
  freshStore(row.mode, row.levelKey);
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
    EXPECT_EQ(p.getInt(keys::Level), 2);
    EXPECT_EQ(p.getInt(row.levelKey), 1) << "progress waits for the completion dialog";
    gm->D_lic_Okbtn();  // the award's OK
  }
  step(2, kDt);  // the dialog's components start at the next frame
  EXPECT_TRUE(gm->completeDialogue->activeInHierarchy());
  EXPECT_EQ(gm->lifeCash->text, std::to_string(r.bonus));
  EXPECT_EQ(gm->cashEarned->text, std::to_string(r.cash));
  // The dialog's own bookkeeping moved the mode on to its second level.
  EXPECT_EQ(p.getInt(row.levelKey), 2);
  // The aircraft stopped inside the landing zone.
  EXPECT_LT(HeliController::instance->currentSpeed(), 0.11f);
  EXPECT_FALSE(HeliController::islanded_Success);
}

INSTANTIATE_TEST_SUITE_P(ProjectLevels, EachLevel,
                         ::testing::Values(LevelRow{"Levl5_Final", 2, keys::NewLevels, 1, true},
                                           LevelRow{"Levl1_Final", 2, keys::NewLevels, 0, true},
                                           LevelRow{"Levl10_Final", 2, keys::NewLevels, 2, true},
                                           LevelRow{"Level1NewMode", 1, keys::T_NewLevels, 0, false}),
                         [](const auto& info) { return std::string(info.param.scene); });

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

}  // namespace
}  // namespace aero::test
