// The aircraft set-up and the mission clock: only the chosen aircraft stays active, the HUD
// counts the time down with halves rounded to even, and time over fails an open level once.
#include "flight/fuel_count_down.h"
#include "flight/game_manager.h"
#include "flight/plane_activator.h"
#include "flight_triggers/fixture.h"
#include "menus/menu_manager.h"
#include "platform/ui/graphic.h"

namespace aero::test {
namespace {

class MissionClock : public FlightFixture {
 protected:
  struct Level {
    plane_activator* activator;
    std::vector<Object*> aircraft;
    Object* hud;
    Object* score;
    Text* label;
    Object* timeOver;
    Object* env;
  };

  // Three active aircraft (and an empty slot at 3), a hidden HUD, the timer label shown in the
  // opposite state to the one the activator should leave, a hidden environment; then the
  // activator is created.
  Level build(bool timed, float missionTime = 60) {
    Level l;
    for (int i = 0; i < 3; ++i) l.aircraft.push_back(make("Aircraft" + std::to_string(i)));
    l.hud = make("HUD");
    l.hud->setActive(false);
    l.score = make("Score");
    l.score->setActive(!timed);
    l.label = l.score->addComponent<Text>();
    l.timeOver = make("TimeOver");
    l.timeOver->setActive(false);
    l.env = make("Environment");
    l.env->setActive(false);

    Object* host = make("Activator");
    host->setActive(false);
    l.activator = host->addComponent<plane_activator>();
    l.activator->isTime_Based = timed;
    l.activator->missionTime = missionTime;
    for (Object* a : l.aircraft) l.activator->players.push_back(a);
    l.activator->players.push_back(nullptr);
    l.activator->conves = l.hud;
    l.activator->Score = l.score;
    l.activator->time_end_text = l.timeOver;
    l.activator->environment_Enable = l.env;
    host->setActive(true);  // creation
    return l;
  }
};

TEST_F(MissionClock, OnlyTheChosenAircraftStaysActive) {
  for (int chosen : {0, 1, 2}) {
    SCOPED_TRACE("plane_number " + std::to_string(chosen));
    eng().reset();
    MenuManager::plane_number = chosen;
    Level l = build(/*timed=*/true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l.aircraft[i]->activeSelf(), i == chosen);
    EXPECT_TRUE(l.hud->activeSelf());
    EXPECT_TRUE(l.score->activeSelf());
    EXPECT_TRUE(l.env->activeSelf());
    EXPECT_EQ(plane_activator::instance.get(), l.activator);
  }
  EXPECT_TRUE(loggedErrors().empty());  // the empty slot and the empty second environment
}

TEST_F(MissionClock, UntimedMissionHidesTheTimerAndNeverFails) {
  Level l = build(/*timed=*/false, 0.1f);
  EXPECT_FALSE(l.score->activeSelf());
  seconds(1);
  EXPECT_FALSE(Game_Manager::isFailed);
  EXPECT_FALSE(plane_activator::is_missionTimeOver);
  EXPECT_FLOAT_EQ(l.activator->missionTime, 0.1f);
}

TEST_F(MissionClock, CreationClearsTheHoldAndTheTimeOverFlag) {
  plane_activator::is_missionTimeOver = true;
  Object* host = make("Activator");
  host->setActive(false);
  auto* a = host->addComponent<plane_activator>();
  a->buttonHold = true;
  a->environment_Enable = make("Env");
  a->Score = make("Score");
  host->setActive(true);
  EXPECT_FALSE(plane_activator::is_missionTimeOver);
  EXPECT_FALSE(a->buttonHold);
}

TEST_F(MissionClock, TimerLabelIsSetUpAndShowsSixtyOnTheFirstFrame) {
  Level l = build(/*timed=*/true, 60);
  EXPECT_EQ(l.label->fontSize, 30);
  EXPECT_EQ(l.label->text, "Time Left : ");
  step(1, 1.0 / 60);
  EXPECT_EQ(l.label->text, "Time : 60 Sec");
}

// Remaining times after one frame, chosen to land exactly on the values that matter.
struct Rounding {
  float before;
  double dt;
  const char* shown;
};

TEST_F(MissionClock, RemainingTimeRoundsHalvesToEven) {
  const Rounding cases[] = {
      {2.75f, 0.25, "Time : 2 Sec"},   // 2.5
      {3.75f, 0.25, "Time : 4 Sec"},   // 3.5
      {1.75f, 0.25, "Time : 2 Sec"},   // 1.5
      {0.75f, 0.25, "Time : 0 Sec"},   // 0.5
      {0.70f, 0.25, "Time : 0 Sec"},   // under half a second
      {10.3f, 0.25, "Time : 10 Sec"},  // 10.05
      {0.125f, 0.25, "Time : 0 Sec"},  // just below zero: not "-0"
  };
  for (const Rounding& c : cases) {
    SCOPED_TRACE(c.before);
    eng().reset();
    Level l = build(/*timed=*/true, c.before);
    step(1, c.dt);
    EXPECT_EQ(l.label->text, c.shown);
  }
}

TEST_F(MissionClock, TimeOverFailsAnOpenLevelOnce) {
  Level l = build(/*timed=*/true, 0.5f);
  frames(24);  // 0.48 s
  EXPECT_FALSE(Game_Manager::isFailed);
  EXPECT_FALSE(l.timeOver->activeSelf());
  frames(2);
  EXPECT_TRUE(Game_Manager::isFailed);
  EXPECT_TRUE(plane_activator::is_missionTimeOver);
  EXPECT_TRUE(l.timeOver->activeSelf());
  // The raised failure blocks the step: hiding the reason stays hidden.
  l.timeOver->setActive(false);
  frames(5);
  EXPECT_FALSE(l.timeOver->activeSelf());
}

TEST_F(MissionClock, TimeOverWaitsWhileTheLevelIsDecidedOrPaused) {
  struct Blocker {
    const char* name;
    bool* flag;
  };
  const Blocker blockers[] = {
      {"completed", &Game_Manager::isComplete},
      {"failed", &Game_Manager::isFailed},
      {"paused", &Game_Manager::isPause},
  };
  for (const Blocker& b : blockers) {
    SCOPED_TRACE(b.name);
    eng().reset();
    Level l = build(/*timed=*/true, 0.1f);
    *b.flag = true;
    seconds(0.5);
    EXPECT_FALSE(plane_activator::is_missionTimeOver);
    EXPECT_FALSE(l.timeOver->activeSelf());
    // Resumed from a pause the clock, already out, fails the level.
    *b.flag = false;
    frames(1);
    EXPECT_TRUE(plane_activator::is_missionTimeOver);
    EXPECT_TRUE(Game_Manager::isFailed);
  }
}

TEST_F(MissionClock, FuelAlertFreezesTheClock) {
  Level l = build(/*timed=*/true, 30);
  seconds(1);
  const float at = l.activator->missionTime;
  const std::string shown = l.label->text;
  Game_Manager::end_fuel_once = true;
  seconds(5);
  EXPECT_FLOAT_EQ(l.activator->missionTime, at);
  EXPECT_EQ(l.label->text, shown);
  Game_Manager::end_fuel_once = false;
  seconds(1);
  EXPECT_NEAR(l.activator->missionTime, at - 1, 1e-3);
}

TEST_F(MissionClock, RelaysGearAndCameraToTheChosenAircraftOnly) {
  MenuManager::plane_number = 1;
  Level l = build(/*timed=*/false);
  std::vector<MessageLog*> logs;
  for (Object* a : l.aircraft) logs.push_back(make("Model", a)->addComponent<MessageLog>());
  const ClassInfo& cls = l.activator->classInfo();
  for (const char* name : {"landing_DownGear", "switch_camera", "switch_camera"})
    ASSERT_TRUE(cls.findMethod(name)->invoke(*l.activator, {}));
  EXPECT_EQ(logs[1]->count("landingDownGear"), 1);
  EXPECT_EQ(logs[1]->count("switchCamera"), 2);
  EXPECT_TRUE(logs[0]->received.empty());
  EXPECT_TRUE(logs[2]->received.empty());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(MissionClock, RelayWithoutReceiverIsQuiet) {
  Level l = build(/*timed=*/false);
  l.activator->landing_DownGear();
  l.activator->switch_camera();
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(MissionClock, HoldButtonFollowsThePointer) {
  Level l = build(/*timed=*/false);
  const ClassInfo& cls = l.activator->classInfo();
  cls.findMethod("pressed")->invoke(*l.activator, {});
  EXPECT_TRUE(plane_activator::instance->buttonHold);
  cls.findMethod("notpressed")->invoke(*l.activator, {});
  EXPECT_FALSE(plane_activator::instance->buttonHold);
}

class FuelCountDown : public FlightFixture {};

TEST_F(FuelCountDown, CountsThreeTwoOneThenHidesAndRearms) {
  Object* panel = make("FuelCounter");
  auto* label = make("Digits", panel)->addComponent<Text>();
  auto* countdown = panel->addComponent<Fuel_count_down>();
  countdown->fuel_counter_bg = panel;
  countdown->count_down_text = label;

  const double dt = 1.0 / 32;  // exact in binary: no drift at the thresholds
  std::vector<std::string> seen;
  int hiddenAt = -1;
  for (int i = 1; i <= 100 && hiddenAt < 0; ++i) {
    step(1, dt);
    if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
    if (!panel->activeSelf()) hiddenAt = i;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(hiddenAt, 65);  // 3 - 65/32 is the first value below 1: about 2 s
  // Shown again, it counts from 3 once more.
  panel->setActive(true);
  step(1, dt);
  EXPECT_EQ(label->text, "3");
  step(16, dt);  // 2.47
  EXPECT_EQ(label->text, "2");
}

}  // namespace
}  // namespace aero::test
