// The tow-chain mode: the level by mode (day or night), the pop-up on every third completion,
// the vehicle's hit allowance and finish, and the level-analytics switch.

#include "ground/fixture.h"
#include "ground/parking_tow_chain.h"
#include "ground/tow_chain_parking.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "state/checkpoint_state.h"

namespace aero::test {
namespace {

// Runs the tow-chain level from loading to completion or failure, with settings that outlive each
// engine restart. Some tests drive the truck into tagged volumes with glide(); others raise the
// manager's static flags or call its buttons directly. A contact sets a static flag on
// TowChainParking, and the manager takes it in a following frame and changes panels, sound and
// money. That is why many checks come one frame after the action. Mode and level keys must be in
// the store before restart(), which loads the scene and runs its first frame.
class TowChain : public GroundTest {
 protected:
  // A fresh engine (the settings store kept, as across restarts of the game) and the level.
  void restart() {
    eng().reset();
    loadTowChain();
    frames(1);
  }
  TowChainParking* manager() const { return obj("Manager")->getComponent<TowChainParking>(); }
  int dollars() const { return Prefs::global().getInt("Dollars"); }

  // The vehicle body that carries the trigger component, 10 m before the course.
  Object* truck() {
    Object* o = make("Truck");
    o->setTag("Player");
    o->transform()->setPosition(Vec3(20, 0, -10));
    // The body is left non-kinematic, because the finish is recognised by the vehicle turning
    // kinematic. Gravity is off so that it does not fall away from the course.
    o->addComponent<Rigidbody>()->useGravity = false;
    o->addComponent<BoxCollider>();
    o->addComponent<Parking_TowChain>();
    return o;
  }
};

TEST_F(TowChain, TheModeNumberChoosesTheLevelKey) {
  // Day and night levels differ in the rows for modes 4 and 8, so reading the wrong key shows the
  // wrong level: mode 8 with day 7 and night 3 must give L3. Level 0 and level 16 lie outside 1 to
  // 15 and show nothing, as do the other modes.
  const struct {
    int mode;
    int day, night;  // "TC_NewLevels", "TC_Light_NewLevels"
    const char* active;
  } cases[] = {
      {4, 5, 9, "L5"}, {8, 7, 3, "L3"}, {4, 15, 1, "L15"}, {8, 0, 16, ""},
      {5, 2, 2, ""},   {9, 2, 2, ""},   {0, 2, 2, ""},     {2, 4, 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " day " << c.day << " night " << c.night);
    Prefs::global().reset();
    Prefs::global().setInt("ModeSelect", c.mode);
    Prefs::global().setInt("TC_NewLevels", c.day);
    Prefs::global().setInt("TC_Light_NewLevels", c.night);
    restart();
    EXPECT_EQ(activeLevels(), c.active);
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(TowChain, EnablingShowsTheEnvironmentAndRestartsTheCheckpointChain) {
  // A value left from an earlier run. No frame follows the load, so the reset to 0 has to happen
  // while the scene is being enabled.
  state::CheckpointController::Counter = 6;
  loadTowChain();
  EXPECT_TRUE(shown("Env"));
  EXPECT_EQ(state::CheckpointController::Counter, 0);
}

TEST_F(TowChain, TheLevelStartsWithTheSoundPlaying) {
  // A completion ends with the listener paused, so a new level has to undo that or it would begin
  // silent.
  AudioListener::setPause(true);
  restart();
  EXPECT_FALSE(AudioListener::paused());
}

// "adscount" counts completions across restarts; the third shows the pop-up, whose close
// button starts the completion.
TEST_F(TowChain, EveryThirdCompletionGoesThroughThePopup) {
  const struct {
    bool popup;
    int storedAfter;
  } completions[] = {{false, 1}, {false, 2}, {true, 0}, {false, 1}, {false, 2}, {true, 0}};
  int paid = 0;
  for (const auto& c : completions) {
    // The index comes from pointer arithmetic, which works because c is a reference into the
    // array; a copy would make it meaningless.
    SCOPED_TRACE(testing::Message() << "completion " << &c - completions + 1);
    restart();
    // Raised by hand in place of a truck reaching the finish; the manager takes it in the next
    // frame.
    TowChainParking::dropBool = true;
    frames(1);
    EXPECT_EQ(Prefs::global().getInt("adscount"), c.storedAfter);
    EXPECT_EQ(shown("UI/Popup"), c.popup);
    if (c.popup) {
      // The completion waits for the pop-up: no reward, the controls still up.
      seconds(3);
      EXPECT_EQ(dollars(), paid);
      EXPECT_FALSE(shown("UI/Complete"));
      EXPECT_TRUE(shown("UI/DriveButtons"));
      // Closing the pop-up pays and hides the controls at once, with no frame in between, so the
      // checks below hold for both kinds of completion.
      manager()->Offpopup();
      EXPECT_FALSE(shown("UI/Popup"));
    }
    EXPECT_FALSE(shown("UI/DriveButtons") || shown("UI/Controls"));
    paid += 500;
    EXPECT_EQ(dollars(), paid);
    // The panel follows the reward with a delay, and the sound stops within another second. The
    // money is compared again at the end to show that the delayed steps do not pay a second time.
    seconds(1.55);
    EXPECT_TRUE(shown("UI/Complete"));
    seconds(1);
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_EQ(dollars(), paid);
  }
}

TEST_F(TowChain, NextInAnotherModeOnlyBringsTheSoundBack) {
  Prefs::global().setInt("ModeSelect", 4);
  restart();
  manager()->Pause();
  // Changed after loading, so the level itself came up in mode 4 and it is Next() that meets the
  // unknown mode.
  Prefs::global().setInt("ModeSelect", 2);
  manager()->Next();
  EXPECT_TRUE(shown("Sound"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
  EXPECT_FALSE(TowChainParking::IsHelipnl || TowChainParking::nextt);
  EXPECT_FALSE(shown("UI/Loading"));
  // 400 steps of 0.3 s are 120 s of real time, yet 1.2 s of game time at scale 0.01. The scene
  // must still be the same afterwards, so no load was started.
  step(400, 0.3);
  EXPECT_EQ(SceneManager::get().activeName(), "TowChainMode");
}

TEST_F(TowChain, NextAtNightFollowsTheNightLevelKey) {
  const struct {
    int day, night;
    bool finished;
  } cases[] = {{16, 3, false}, {3, 16, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day << " night " << c.night);
    // These flags are static, and a value left by the previous case could satisfy the checks
    // without Next() doing anything.
    TowChainParking::nextt = TowChainParking::IsHelipnl = false;
    Prefs::global().setInt("ModeSelect", 8);
    Prefs::global().setInt("TC_NewLevels", c.day);
    Prefs::global().setInt("TC_Light_NewLevels", c.night);
    restart();
    manager()->Next();
    EXPECT_EQ(TowChainParking::nextt, c.finished);
    EXPECT_EQ(TowChainParking::IsHelipnl, !c.finished);
  }
}

TEST_F(TowChain, TheVehicleStartsAtFullSpeedWithThreeHits) {
  restart();
  // A spent allowance and a slow clock, set before the truck exists, so that its first frame has
  // to restore both.
  Parking_TowChain::count = -2;
  Time::setTimeScale(0.5f);
  truck();
  frames(1);
  EXPECT_EQ(Parking_TowChain::count, 3);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(TowChain, OnlyObstacleAndFinishTagsCount) {
  const struct {
    const char* tag;
    int countAfter;
    bool finish;
  } cases[] = {{"fail", 2, false},      {"fail1", 2, false}, {"Hurdle", 2, false}, {"Finish", 3, true},
               {"Crash", 3, false},     {"Complete", 3, false}, {"Player", 3, false}, {"Untagged", 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Clearing the store returns "Dollars" and "adscount" to 0. The finish row is then a first
    // completion and pays at once, without the pop-up that would hold the reward back.
    Prefs::global().reset();
    restart();
    Object* t = truck();
    volume("Volume", c.tag, Vec3(20, 0, 0));
    glide(t, Vec3(20, 0, 0));
    EXPECT_EQ(Parking_TowChain::count, c.countAfter);
    EXPECT_EQ(t->getComponent<Rigidbody>()->isKinematic, c.finish) << "the vehicle stops at the finish";
    EXPECT_FALSE(TowChainParking::isFailed);
    frames(1);
    EXPECT_EQ(Prefs::global().getInt("Dollars"), c.finish ? 500 : 0);
  }
}

// Three obstacles and a fourth, then the finish: the third fails the level, the rest change nothing.
TEST_F(TowChain, TheThirdHitFailsAndNothingAfterItCounts) {
  restart();
  Object* t = truck();
  // Obstacles stand at z = 0, 5, 10 and 15 with alternating tags, so both kinds draw on one
  // allowance. Hit n is reached by gliding to 5 * (n - 1), and the count runs 2, 1, 0, -1.
  for (int i = 0; i < 4; ++i) volume("Hurdle" + std::to_string(i), i % 2 ? "fail" : "Hurdle", Vec3(20, 0, 5.0f * i));
  volume("Goal", "Finish", Vec3(20, 0, 20));
  const struct {
    int hits;
    bool failed;
  } expect[] = {{1, false}, {2, false}, {3, true}, {4, true}};
  for (const auto& e : expect) {
    SCOPED_TRACE(testing::Message() << "hit " << e.hits);
    glide(t, Vec3(20, 0, 5.0f * (e.hits - 1)));
    frames(1);
    EXPECT_EQ(Parking_TowChain::count, 3 - e.hits);
    EXPECT_EQ(shown("UI/Fail"), e.failed);
    EXPECT_TRUE(shown("Sound") != e.failed);
    // The manager takes the flag once; the fourth hit raises it again for no one.
    EXPECT_EQ(TowChainParking::isFailed, e.hits > 3);
  }
  // Hidden by hand so that a second failure, which would show the panel again, can be noticed
  // below.
  obj("UI/Fail")->setActive(false);
  glide(t, Vec3(20, 0, 20));
  // Longer than the 1.55 s after which a normal completion shows its panel, so a late one would be
  // seen.
  seconds(3);
  EXPECT_TRUE(TowChainParking::dropBool) << "no completion takes it";
  EXPECT_FALSE(shown("UI/Fail") || shown("UI/Complete") || shown("UI/Popup"));
  EXPECT_EQ(Prefs::global().getInt("Dollars"), 0);
}

// Each case stores one level key in an emptied store. Mode 8 with the day key alone therefore
// finds no night level and shows nothing, and mode 5 shows nothing even with its level set.
TEST_F(TowChain, TheAnalyticsSwitchFollowsTheModesLevelKey) {
  const struct {
    int mode;
    const char* key;
    int level;
    const char* active;
  } cases[] = {
      {4, "TC_NewLevels", 3, "L3"},        {8, "TC_Light_NewLevels", 15, "L15"}, {9, "AJ_NewLevels", 1, "L1"},
      {9, "AJ_NewLevels", 16, ""},         {4, "TC_NewLevels", 0, ""},           {5, "AS_NewLevels", 3, ""},
      {8, "TC_NewLevels", 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.key << " " << c.level);
    Prefs::global().reset();
    Prefs::global().setInt("ModeSelect", c.mode);
    Prefs::global().setInt(c.key, c.level);
    restart();
    EXPECT_EQ(activeLevels("Analytics/Events"), c.active);
  }
}

}  // namespace
}  // namespace aero::test
