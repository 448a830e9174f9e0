// The project's ground levels (tow chain by day and at night, airplane stunt), driven by the bot
// through the player's controls from a fresh settings store: each one completes cleanly, pays
// its 500 "Dollars" and moves the mode on; and the scenes' own wiring of the outcomes (hits,
// pause, the pop-up, the cut-scene) as a player meets it.
#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop_controls.h"
#include "app/ground_pilot.h"
#include "ground/parking_stunt_mode.h"
#include "ground/parking_tow_chain.h"
#include "ground/stunt_parking.h"
#include "ground/tow_chain_parking.h"
#include "menus/menu_manager.h"
#include "missions/checkpoint_controller.h"
#include "platform/ads/recording_ads.h"
#include "platform/animation/player.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "state/keys.h"
#include "state/manifest.h"
#include "support/banner_clear.h"
#include "support/harness.h"

namespace aero::test {
namespace {

constexpr double kDt = 0.02;
constexpr int kMaxFrames = 4000;  // 80 s of game time; the longest course takes about 40

struct GroundRow {
  std::string scene;
  int mode;
  std::string levelKey, frontierKey;
  int number;
  bool tow;
  int count;  // the mode's levels: after the last, next opens the mode selection
};

void PrintTo(const GroundRow& row, std::ostream* os) { *os << row.scene << " " << row.number; }

std::vector<GroundRow> manifestGroundLevels() {
  std::vector<GroundRow> rows;
  for (const levels::Mode& m : levels::Manifest::get().modes()) {
    if (m.kind != "tow" && m.kind != "stunt") continue;
    for (const levels::Level& l : m.levels)
      if (l.built) rows.push_back({m.scene, m.number, m.currentLevelKey, m.frontierKey, l.number, m.kind == "tow",
                        m.levelCount});
  }
  return rows;
}

struct Drive {
  bool completed = false, failed = false;
  int frames = 0;
  Vec3 end{0, 0, 0};
};

class GroundLevels : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    anim::Service::get().join();
    ASSERT_TRUE(SceneManager::get().loadProject(dataDir()));
    app::enableDesktopControls();
    MenuManager::plane_number = 0;
  }
  void TearDown() override {
    app::GroundPilot::get().enable(false);
    EngineTest::TearDown();
  }

  // A store as a player leaves it on reaching the level: the mode chosen, the level picked.
  static void storeReaching(const GroundRow& row) {
    Prefs& p = Prefs::global();
    p.setInt(keys::Level, 1);
    p.setInt(keys::Sounds, 1);
    p.setInt(keys::ModeSelect, row.mode);
    p.setInt(row.levelKey, row.number);
    p.setInt(row.frontierKey, row.number - 1);
  }

  ground::ParkingLevel* manager() const {
    if (auto* m = Engine::get().findComponent<TowChainParking>(true)) return m;
    return Engine::get().findComponent<StuntParking>(true);
  }
  static bool shown(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

  // A finger pressed on the object's centre on screen and lifted a frame later.
  void tap(const Object& o) {
    auto centre = ui::screenCenterOf(o);
    ASSERT_TRUE(centre) << o.path();
    Input::get().fingerDown(0, *centre);
    step(1, kDt);
    Input::get().fingerUp(0);
    step(1, kDt);
  }

  bool load(const GroundRow& row) {
    storeReaching(row);
    if (!SceneManager::get().loadNow(row.scene)) {
      ADD_FAILURE() << row.scene << " does not load";
      return false;
    }
    step(2, kDt);  // the cut-scene's absence starts the manager, which starts the level
    return manager() != nullptr;
  }

  // Lets the bot drive the loaded level until its complete or fail panel shows.
  Drive drive(int maxFrames = kMaxFrames) {
    Drive d;
    ground::ParkingLevel* m = manager();
    app::GroundPilot::get().enable(true);
    app::GroundPilot::get().pressNext(false);
    for (; d.frames < maxFrames; ++d.frames) {
      step(1, kDt);
      if (shown(m->failPanel)) {
        d.failed = true;
        break;
      }
      if (shown(m->completePanel)) {
        d.completed = true;
        break;
      }
    }
    if (VehicleController* v = VehicleController::current()) d.end = v->transform()->position();
    return d;
  }

  static std::string errors() {
    std::string all;
    for (const auto& e : loggedErrors()) all += "\n  " + e;
    return all;
  }
};

class EachGroundLevel : public GroundLevels, public ::testing::WithParamInterface<GroundRow> {};

TEST_P(EachGroundLevel, TheBotDrivesItCleanToTheFinishAndIsPaid) {
  const GroundRow& row = GetParam();
  ASSERT_TRUE(load(row)) << errors();
  ground::ParkingLevel* m = manager();
  Object* level = m->lvls.at(static_cast<std::size_t>(row.number - 1)).get();
  ASSERT_TRUE(level && level->activeInHierarchy()) << "the level key's root is switched on";
  Object* course = level->findChild("Course");
  ASSERT_NE(course, nullptr);
  const int gates = static_cast<int>(course->childCount());

  Drive d = drive();
  ASSERT_TRUE(d.completed) << "not completed after " << d.frames << " frames (failed: " << d.failed << ", at "
                           << d.end.x << " " << d.end.z << ", gate " << app::GroundPilot::get().gateIndex() << ")"
                           << errors();
  EXPECT_TRUE(loggedErrors().empty()) << errors();
  Prefs& p = Prefs::global();
  EXPECT_EQ(p.getInt(keys::Dollars), 500);
  step(2, kDt);  // the complete panel's bookkeeping runs as it shows
  EXPECT_EQ(p.getInt(row.levelKey), row.number + 1);
  EXPECT_GE(p.getInt(row.frontierKey), row.number);
  EXPECT_FALSE(shown(m->failPanel));
  if (row.tow) {
    EXPECT_EQ(Parking_TowChain::count, 3) << "the bot drove clean: no hit counted";
    EXPECT_EQ(CheckpointController::Counter, gates) << "every checkpoint of the chain, in order";
    EXPECT_EQ(p.getInt(keys::adscount), 1);
  } else {
    EXPECT_EQ(app::GroundPilot::get().gateIndex(), gates) << "through every gate of the course";
  }
  // Crates on the way were knocked aside.
  for (std::size_t i = 0; i < level->childCount(); ++i)
    if (level->child(i)->name().rfind("Crate", 0) == 0) {
      EXPECT_TRUE(level->child(i)->destroyRequested());
    }

  // The bot answers the panel with next: the menu, at once after the mode's last level, else
  // behind the loading overlay for 3 s.
  const bool last = row.number == row.count;
  Ref<Object> loading = m->Loading;
  app::GroundPilot::get().pressNext(true);
  bool overlay = false;
  int f = 0;
  for (; f < 400 && SceneManager::get().activeName() != "MainMenu"; ++f) {
    step(1, kDt);
    overlay = overlay || shown(loading);
  }
  EXPECT_EQ(SceneManager::get().activeName(), "MainMenu");
  EXPECT_EQ(overlay, !last);
  EXPECT_TRUE(last ? f < 40 : f > 140) << f << " frames to the menu";
}

INSTANTIATE_TEST_SUITE_P(ProjectLevels, EachGroundLevel, ::testing::ValuesIn(manifestGroundLevels()),
                         [](const auto& info) { return info.param.scene + "_" + std::to_string(info.param.number); });

TEST(GroundManifest, EveryGroundLevelIsBuilt) {
  ASSERT_TRUE(SceneManager::get().loadProject(dataDir()));
  int tow = 0, stunt = 0;
  for (const GroundRow& row : manifestGroundLevels()) (row.tow ? tow : stunt)++;
  EXPECT_EQ(tow, 30);
  EXPECT_EQ(stunt, 10);
}

const GroundRow kDayOne{"TowChainMode", 4, keys::TC_NewLevels, keys::TC_RedCircle, 1, true, 15};
const GroundRow kStuntOne{"AirPlaneStuntMode", 5, keys::AS_NewLevels, keys::AS_RedCircle, 1, false, 10};

// NEXT on the complete panel asks for an interstitial as it moves on; the panel's other
// buttons do not.
TEST_F(GroundLevels, NextOnTheCompletePanelShowsAnInterstitial) {
  for (bool next : {true, false}) {
    SCOPED_TRACE(next ? "next" : "home");
    RecordingAds* ads = RecordingAds::install();
    ASSERT_TRUE(load(kDayOne));
    ground::ParkingLevel* m = manager();
    Drive d = drive();
    ASSERT_TRUE(d.completed) << errors();
    step(5, kDt);
    ads->clear();
    Object* button = m->completePanel->findChild(next ? "Next" : "Home");
    ASSERT_NE(button, nullptr);
    app::GroundPilot::get().enable(false);
    tap(*button);
    const auto calls = ads->callTexts();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showInterstitial"), next ? 1 : 0);
  }
}

// Every third completion shows the pop-up; the bot closes it and the level still pays.
TEST_F(GroundLevels, EveryThirdCompletionPassesThroughThePopup) {
  const int adscount[] = {1, 2, 0};
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run + 1);
    ASSERT_TRUE(load(kDayOne));
    bool popupSeen = false;
    auto* tow = dynamic_cast<TowChainParking*>(manager());
    ASSERT_NE(tow, nullptr);
    app::GroundPilot::get().enable(true);
    app::GroundPilot::get().pressNext(false);
    int f = 0;
    for (; f < kMaxFrames && !shown(tow->completePanel); ++f) {
      step(1, kDt);
      popupSeen = popupSeen || shown(tow->popup);
    }
    ASSERT_TRUE(shown(tow->completePanel)) << errors();
    EXPECT_EQ(popupSeen, run == 2);
    EXPECT_EQ(Prefs::global().getInt(keys::adscount), adscount[run]);
    EXPECT_EQ(Prefs::global().getInt(keys::Dollars), 500 * (run + 1));
    // The complete panel shows the total the levels have paid.
    step(1, kDt);
    Object* total = tow->completePanel->findChild("Total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getComponent<Text>()->text, std::to_string(500 * (run + 1)));
  }
}

// The generated obstacle volumes of every kind reach the vehicle's hit counter: two hits leave
// the level running, the third shows the fail panel, a fourth changes nothing, and reaching the
// finish afterwards pays nothing.
TEST_F(GroundLevels, TheThirdObstacleHitFailsAndALaterFinishPaysNothing) {
  ASSERT_TRUE(load({"TowChainMode", 4, keys::TC_NewLevels, keys::TC_RedCircle, 13, true, 15}));
  ground::ParkingLevel* m = manager();
  Object* level = m->lvls[12].get();
  Object* tug = Engine::get().findWithTag("Player");
  ASSERT_NE(tug, nullptr);
  auto* counter = tug->getComponent<Parking_TowChain>();
  Collider* finish = level->findChild("Finish")->getComponent<Collider>();
  ASSERT_TRUE(counter && finish);
  const struct {
    const char* zone;  // a parked aircraft, a cone, the other aircraft, a drum
    const char* tag;
    int countAfter;
    bool failShown;
  } hits[] = {{"Place/Parked0/Zone", "fail1", 2, false},
              {"Obstacles/O0/Zone", "Hurdle", 1, false},
              {"Place/Parked1/Zone", "fail1", 0, true},
              {"Obstacles/O2/Zone", "Hurdle", -1, true}};
  for (const auto& h : hits) {
    SCOPED_TRACE(h.zone);
    Object* zone = level->findChild(h.zone);
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->compareTag(h.tag));
    counter->onTriggerEnter(*zone->getComponent<Collider>());
    step(1, kDt);
    EXPECT_EQ(Parking_TowChain::count, h.countAfter);
    EXPECT_EQ(shown(m->failPanel), h.failShown);
  }
  EXPECT_FALSE(shown(m->driveButtons)) << "the fail panel hides the drive controls";
  counter->onTriggerEnter(*finish);
  step(150, kDt);
  EXPECT_FALSE(shown(m->completePanel));
  EXPECT_EQ(Prefs::global().getInt(keys::Dollars), 0);
}

// Whichever aircraft the hangar chose is the one shown on the stunt course, and it drives it.
TEST_F(GroundLevels, EveryHangarAircraftDrivesTheFirstStuntCourse) {
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    MenuManager::plane_number = k;
    Prefs::global().setInt(keys::Dollars, 0);
    ASSERT_TRUE(load(kStuntOne));
    Object* models = Engine::get().findWithTag("Player")->findChild("Models");
    ASSERT_NE(models, nullptr);
    for (std::size_t i = 0; i < models->childCount(); ++i)
      EXPECT_EQ(models->child(i)->activeSelf(), static_cast<int>(i) == k) << models->child(i)->name();
    Drive d = drive();
    EXPECT_TRUE(d.completed) << "failed: " << d.failed << errors();
  }
}

// A stunt course fails at the first touch of a lane marker.
TEST_F(GroundLevels, TheFirstTouchOfAStuntLaneMarkerFails) {
  ASSERT_TRUE(load(kStuntOne));
  ground::ParkingLevel* m = manager();
  Object* player = Engine::get().findWithTag("Player");
  Collider* cone = m->lvls[0]->findChild("Obstacles/O0/Zone")->getComponent<Collider>();
  ASSERT_TRUE(player && cone);
  player->getComponent<Parking_StuntMode>()->onTriggerEnter(*cone);
  step(2, kDt);
  EXPECT_TRUE(shown(m->failPanel));
}

// The pause button slows the level to a hundredth and hides the driving controls; resume
// brings both back. The pause dialog's ads come and go with it, and none of its buttons lies
// under the large banner it shows.
TEST_F(GroundLevels, ThePauseButtonCreepsTheLevelOnAtAHundredthOfItsSpeed) {
  for (const GroundRow& row : {kDayOne, kStuntOne}) {
    SCOPED_TRACE(row.scene);
    RecordingAds* ads = RecordingAds::install();
    ASSERT_TRUE(load(row));
    ground::ParkingLevel* m = manager();
    Drive d = drive(100);  // on the move
    ASSERT_FALSE(d.completed || d.failed);
    app::GroundPilot::get().enable(false);
    ads->clear();
    Object* pause = nullptr;
    for (auto& root : Engine::get().activeScene().roots())
      if (root->name() == "HUD") pause = root->findChild("Controls/Pause");
    ASSERT_NE(pause, nullptr);
    tap(*pause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_TRUE(shown(m->pausePanel));
    EXPECT_FALSE(shown(m->driveButtons));
    EXPECT_EQ(ads->callTexts(), (std::vector<std::string>{"hideBanner(topLeft)", "showInterstitialFirst",
                                                          "showBanner(bottomLeftLarge)", "hideBanner(bottom)"}));
    expectButtonsClearOf(*m->pausePanel, BannerPosition::BottomLeftLarge);
    const Vec3 at = VehicleController::current()->transform()->position();
    step(100, kDt);  // two seconds of real time, two hundredths of game time
    EXPECT_LT(glm::length(VehicleController::current()->transform()->position() - at), 0.3f);
    ads->clear();
    m->Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(shown(m->driveButtons));
    const auto resumed = ads->callTexts();
    EXPECT_NE(std::find(resumed.begin(), resumed.end(), "hideBanner(bottomLeftLarge)"), resumed.end());
    EXPECT_NE(std::find(resumed.begin(), resumed.end(), "showBanner(topLeft)"), resumed.end());
  }
}

// The stored "control" style picks the steering at the start (the vehicle shows its controls);
// the style buttons switch and store it; a value that is neither keeps the scene's style.
TEST_F(GroundLevels, TheStoredControlStyleShowsItsSteeringAndTheButtonsSwitchIt) {
  struct Case {
    int stored;
    bool wheel;  // the steering wheel shown, the arrows hidden
  } cases[] = {{0, false}, {1, true}, {2, false}};
  for (const GroundRow& row : {kDayOne, kStuntOne})
    for (const Case& c : cases) {
      SCOPED_TRACE(row.scene + " control " + std::to_string(c.stored));
      Prefs::global().setInt(keys::control, c.stored);
      ASSERT_TRUE(load(row));
      ground::ParkingLevel* m = manager();
      VehicleController* v = VehicleController::current();
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->inputStyle, c.wheel ? 1 : 0);
      EXPECT_EQ(shown(m->SteeringGreen), c.wheel);
      EXPECT_EQ(shown(v->buttonControls), !c.wheel);
      m->stearing();
      EXPECT_TRUE(shown(m->SteeringGreen));
      EXPECT_FALSE(shown(m->Button_left));
      EXPECT_EQ(Prefs::global().getInt(keys::control), 1);
      m->arrow();
      EXPECT_FALSE(shown(m->SteeringGreen));
      EXPECT_TRUE(shown(m->Button_left) && shown(m->Button_right));
      EXPECT_EQ(Prefs::global().getInt(keys::control), 0);
      EXPECT_TRUE(loggedErrors().empty()) << errors();
    }
}

// With "CutScene" at 1 the opening cut-scene plays before the level starts, once; without it the
// level starts on the drive camera at once.
TEST_F(GroundLevels, TheCutSceneKeyPlaysTheOpeningOnce) {
  struct Case {
    int stored;
    int after;         // "CutScene" once the level runs
    bool managerSoon;  // the manager is on after the first frames
  } cases[] = {{0, 0, true}, {1, 2, false}, {2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Prefs::global().setInt(keys::CutScene, c.stored);
    storeReaching(kDayOne);
    ASSERT_TRUE(SceneManager::get().loadNow(kDayOne.scene));
    step(3, kDt);
    ground::ParkingLevel* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->isActiveAndEnabled(), c.managerSoon);
    EXPECT_EQ(Prefs::global().getInt(keys::CutScene), c.after);
    step(static_cast<int>(4.5 / kDt), kDt);
    EXPECT_TRUE(m->isActiveAndEnabled());
    Camera* drive = nullptr;
    for (auto& root : Engine::get().activeScene().roots())
      if (root->name() == "DriveCamera") drive = root->getComponent<Camera>();
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(drive->isActiveAndEnabled());
    EXPECT_EQ(Camera::main(), drive);
  }
}

}  // namespace
}  // namespace aero::test
