// What the tow-chain and stunt level managers do alike, each case run for both: the keyed level
// root, the control style, completion and failure from the trigger flags, pause, the panel
// buttons and the road back to the menu.

#include <functional>

#include "ground/fixture.h"
#include "ground/parking_level.h"
#include "ground/stunt_parking.h"
#include "ground/tow_chain_parking.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"

namespace aero::test {
namespace {

// One row per level manager, holding what differs between the two, so that a single test body
// serves both. The bool pointers lead to static members, which stay valid across scene loads and
// keep their values until someone clears them.
struct Manager {
  const char* name;
  void (GroundTest::*load)();
  const char* scene;
  int modeNumber;
  const char* levelKey;
  int lastLevel;
  double panelDelay;    // seconds of game time from the completion to the complete panel
  bool pausesListener;  // Pause and the completion pause every sound
  bool* dropBool;
  bool* isFailed;
  bool* IsHelipnl;
  bool* nextt;
};

const Manager kManagers[] = {
    {"TowChainParking", &GroundTest::loadTowChain, "TowChainMode", 4, "TC_NewLevels", 15, 1.5, true,
     &TowChainParking::dropBool, &TowChainParking::isFailed, &TowChainParking::IsHelipnl, &TowChainParking::nextt},
    {"StuntParking", &GroundTest::loadStunt, "AirPlaneStuntMode", 5, "AS_NewLevels", 10, 6.5, false,
     &StuntParking::dropBool, &StuntParking::isFailed, &StuntParking::IsHelipnl, &StuntParking::nextt},
};

class Managers : public GroundTest {
 protected:
  // A fresh run with `m`'s level `level` loaded and its first frame done.
  void begin(const Manager& m, int level = 2) {
    // Order matters: engine, scene manager and preferences are cleared first, then the build list
    // is given again, and the keys are written before the load because the manager acts on them by
    // its first frame.
    eng().reset();
    SceneManager::get().reset();
    Prefs::global().reset();
    useScenes({{"Boot", R"({"objects": []})"}, {"MainMenu", R"({"objects": []})"},
               {"TowChainMode", levelScene("TowChainParking")}, {"AirPlaneStuntMode", levelScene("StuntParking")}});
    // From here loggedErrors() holds what this run logs, so a check at the end of a test covers
    // the time since the latest begin().
    clearLoggedErrors();
    Prefs::global().setInt("ModeSelect", m.modeNumber);
    Prefs::global().setInt(m.levelKey, level);
    (this->*m.load)();
    frames(1);
  }
  // Looks for the shared base type, so the same call finds either manager. Null once a scene
  // without a Manager object is active, such as the menu.
  ground::ParkingLevel* manager() const {
    Object* o = obj("Manager");
    return o ? o->getComponent<ground::ParkingLevel>() : nullptr;
  }
  // Invokes the handler by name, which lets one test drive both manager types. The Manager object
  // must exist, so this cannot be used after the menu has loaded.
  void call(const std::string& handler) { obj("Manager")->sendMessage(handler, {}, true); }
  int dollars() const { return Prefs::global().getInt("Dollars"); }
  bool driving() const { return shown("UI/DriveButtons") && shown("UI/Controls"); }
};

TEST_F(Managers, TheLevelKeyEnablesItsLevelRootOnly) {
  for (const Manager& m : kManagers) {
    const int last = m.lastLevel;
    const struct {
      int key;
      // Keys outside 1 to the last level enable nothing. For the stunt manager, key 11 has a root
      // in the scene that must stay inactive; for the tow chain, key 16 has none.
      std::string active;
    } cases[] = {{1, "L1"}, {7, "L7"}, {last, "L" + std::to_string(last)}, {last + 1, ""}, {0, ""}, {-3, ""}};
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << m.name << " level key " << c.key);
      begin(m, c.key);
      EXPECT_EQ(activeLevels(), c.active);
    }
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Managers, TheStoredControlStyleSwitchesTheVehicleBeforeTheFirstFrame) {
  const struct {
    int stored;  // -1: never written
    int before;  // the vehicle's style in the scene
    // A key that was not written acts as 0. Stored 0 and 1 override the scene's style, while 2 and
    // -4 leave it: stored 2 is tried with both 1 and 0 before, and each survives.
    int after;
  } cases[] = {{-1, 1, 0}, {0, 1, 0}, {1, 0, 1}, {2, 1, 1}, {2, 0, 0}, {-4, 1, 1}};
  for (const Manager& m : kManagers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << m.name << " control " << c.stored << " style before " << c.before);
      eng().reset();
      Prefs::global().reset();
      if (c.stored != -1) Prefs::global().setInt("control", c.stored);
      (this->*m.load)();
      // Set between the load and the first frame, which is why this test does not use begin():
      // that would already have run the frame in which the style is applied.
      vehicle()->inputStyle = c.before;
      frames(1);
      EXPECT_EQ(vehicle()->inputStyle, c.after);
      // The manager's own style controls stay as the scene has them.
      EXPECT_TRUE(shown("UI/SteeringGreen") && shown("UI/ButtonLeft") && shown("UI/ButtonRight"));
    }
  }
}

TEST_F(Managers, TheStyleButtonsStoreTheStyleAndShowItsControls) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    begin(m);
    call("stearing");
    EXPECT_EQ(Prefs::global().getInt("control"), 1);
    EXPECT_EQ(vehicle()->inputStyle, 1);
    EXPECT_TRUE(shown("UI/SteeringGreen"));
    EXPECT_FALSE(shown("UI/ButtonLeft") || shown("UI/ButtonRight"));
    call("arrow");
    // getInt also gives 0 for a missing key, so this shows that the 0 was really stored.
    EXPECT_TRUE(Prefs::global().hasKey("control"));
    EXPECT_EQ(Prefs::global().getInt("control"), 0);
    EXPECT_EQ(vehicle()->inputStyle, 0);
    EXPECT_FALSE(shown("UI/SteeringGreen"));
    EXPECT_TRUE(shown("UI/ButtonLeft") && shown("UI/ButtonRight"));
  }
}

TEST_F(Managers, AFinishPaysOnceAndShowsTheCompletePanelAfterItsDelay) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    begin(m);
    Prefs::global().setInt("Dollars", 1200);
    // The tow-chain round ends with the listener paused, so the stunt round must not depend on
    // what it left behind.
    AudioListener::setPause(false);
    *m.dropBool = true;
    frames(1);
    EXPECT_FALSE(*m.dropBool) << "the completion clears the flag at once";
    EXPECT_FALSE(shown("UI/DriveButtons") || shown("UI/Controls"));
    EXPECT_EQ(dollars(), 1700);
    // A second finish of the same level pays nothing.
    *m.dropBool = true;
    // Stops just short of the delay: 1.4 of 1.5 s for the tow chain, 6.4 of 6.5 s for the stunt.
    // The next 0.12 s, six frames, takes the clock past it.
    seconds(m.panelDelay - 0.1);
    EXPECT_FALSE(shown("UI/Complete"));
    EXPECT_TRUE(shown("Sound"));
    seconds(0.12);
    EXPECT_TRUE(shown("UI/Complete"));
    EXPECT_FALSE(shown("Sound"));
    EXPECT_FALSE(AudioListener::paused());
    // The listener is still running when the panel appears and is paused about a second later, and
    // then only for the manager whose row says so.
    seconds(1.02);
    EXPECT_EQ(AudioListener::paused(), m.pausesListener);
    EXPECT_EQ(dollars(), 1700);
    EXPECT_FALSE(shown("UI/Fail"));
  }
}

TEST_F(Managers, AFailShowsTheFailPanelAndLaterFinishesChangeNothing) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    begin(m);
    *m.isFailed = true;
    frames(1);
    EXPECT_FALSE(*m.isFailed);
    EXPECT_TRUE(shown("UI/Fail"));
    EXPECT_FALSE(shown("Sound"));
    EXPECT_FALSE(shown("UI/DriveButtons") || shown("UI/Controls"));
    *m.dropBool = true;
    *m.isFailed = true;
    // Waits 3.5 or 8.5 s, beyond the time at which a completion started here would have shown its
    // panel.
    seconds(m.panelDelay + 2);
    EXPECT_FALSE(shown("UI/Complete"));
    EXPECT_EQ(dollars(), 0);
    EXPECT_TRUE(*m.isFailed) << "nothing acts on a fail once the level is over";
  }
}

TEST_F(Managers, AFinishAndAFailInTheSameFrameComplete) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    begin(m);
    *m.dropBool = true;
    *m.isFailed = true;
    frames(1);
    seconds(m.panelDelay + 0.1);
    EXPECT_TRUE(shown("UI/Complete"));
    EXPECT_FALSE(shown("UI/Fail"));
    // The preferences start empty, so this is one payment of 500, made although a fail was flagged
    // too.
    EXPECT_EQ(dollars(), 500);
  }
}

TEST_F(Managers, PauseSlowsGameTimeAHundredfoldUntilResume) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    begin(m);
    // Installed after the load, so the banner shown on enabling is not recorded and the single
    // call expected below is the one from Resume.
    RecordingAds* ads = RecordingAds::install();
    AudioListener::setPause(false);
    *m.dropBool = true;
    frames(1);  // the complete panel is now on its way
    call("Pause");
    EXPECT_TRUE(shown("UI/Pause"));
    EXPECT_FALSE(shown("UI/Controls") || shown("UI/DriveButtons") || shown("Sound"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_EQ(AudioListener::paused(), m.pausesListener);
    // The delay creeps on: a hundred times its length in real time.
    const double before = Time::time();
    // Runs nine tenths of the delay at a hundredth of the speed. For the tow chain that is 1.5 *
    // 100 / 0.3 * 0.9 = 450 frames of 0.3 s, or 135 s real and 1.35 s game time, so the panel must
    // still be down.
    step(static_cast<int>(m.panelDelay * 100 / 0.3 * 0.9), 0.3);
    EXPECT_FALSE(shown("UI/Complete"));
    EXPECT_NEAR(Time::time() - before, m.panelDelay * 0.9, 0.01);
    call("Resume");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(shown("UI/Pause"));
    EXPECT_TRUE(shown("UI/Controls") && shown("UI/DriveButtons") && shown("Sound"));
    EXPECT_FALSE(AudioListener::paused());
    EXPECT_EQ(ads->callTexts(), std::vector<std::string>{"showBanner(topLeft)"});
    // The remaining tenth at full speed plus a small margin: 0.2 s for the tow chain, 0.7 s for
    // the stunt.
    seconds(m.panelDelay * 0.1 + 0.05);
    EXPECT_TRUE(shown("UI/Complete"));
  }
}

TEST_F(Managers, NextOpensTheModeSelectionAfterTheLastLevelElseTheLevelPageBehindTheOverlay) {
  for (const Manager& m : kManagers) {
    for (int key : {m.lastLevel + 1, m.lastLevel, 3}) {
      SCOPED_TRACE(testing::Message() << m.name << " level key at next " << key);
      begin(m);
      // Written after begin() has loaded level 2, so the outcome depends on the key as it stands
      // when Next is pressed, not on the level being played.
      Prefs::global().setInt(m.levelKey, key);  // as the completion bookkeeping leaves it
      // Slows the time scale first, so that the check for 1 after Next proves it was restored.
      call("Pause");
      obj("Sound")->setActive(false);
      const bool finished = key > m.lastLevel;
      call("Next");
      EXPECT_FLOAT_EQ(Time::timeScale(), 1);
      EXPECT_TRUE(shown("Sound"));
      EXPECT_EQ(*m.nextt, finished);
      EXPECT_EQ(*m.IsHelipnl, !finished);
      EXPECT_EQ(shown("UI/Loading"), !finished);
      if (finished) {
        // One frame is enough when the mode selection opens directly; the other way the scene must
        // hold at 2.9 s and have changed by 3.02 s.
        frames(1);
        EXPECT_EQ(SceneManager::get().activeName(), "MainMenu");
      } else {
        seconds(2.9);
        EXPECT_EQ(SceneManager::get().activeName(), m.scene);
        seconds(0.12);
        EXPECT_EQ(SceneManager::get().activeName(), "MainMenu");
      }
      *m.nextt = *m.IsHelipnl = false;
    }
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Managers, ReplayReloadsTheLevelAtFullSpeedAndHomeLeavesTheTimeScale) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    begin(m, 4);
    *m.isFailed = true;
    frames(1);
    call("Pause");
    const int loads = SceneManager::get().loadCount();
    // Kept for comparison only; the reload replaces the object, so it must not be dereferenced
    // afterwards.
    const ground::ParkingLevel* old = manager();
    call("Replay");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    frames(1);
    EXPECT_EQ(SceneManager::get().loadCount(), loads + 1);
    EXPECT_EQ(SceneManager::get().activeName(), m.scene);
    EXPECT_NE(manager(), old);
    // The first frame after Replay carries out the load, and this one lets the new manager enable
    // the level root for key 4.
    frames(1);
    EXPECT_EQ(activeLevels(), "L4");
    EXPECT_FALSE(shown("UI/Fail"));

    call("Pause");
    call("Home");
    frames(1);
    EXPECT_EQ(SceneManager::get().activeName(), "MainMenu");
    // The scale set by Pause survives the change to the menu, unlike with Replay and Next, which
    // put it back to 1.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
  }
}

// The statics outlive the scene: a level that ended by a fail or a finish starts clean.
TEST_F(Managers, EachLevelStartsWithNoOutcomeFlagged) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    begin(m);
    *m.dropBool = *m.isFailed = true;
    // No frame runs between raising the flags and this load, so the old manager has not consumed
    // them and clearing them falls to the new level's start.
    begin(m);
    frames(2);
    EXPECT_FALSE(shown("UI/Fail") || shown("UI/Complete"));
    EXPECT_TRUE(driving());
    EXPECT_EQ(dollars(), 0);
  }
}

TEST_F(Managers, TheTopLeftBannerShowsWhenEnabledOnlyWithAnAdsService) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    // begin() is not used because the ads service has to be in place between the reset and the
    // load: the banner is expected before any frame has run.
    eng().reset();
    RecordingAds* ads = RecordingAds::install();
    (this->*m.load)();
    EXPECT_EQ(ads->callTexts(), std::vector<std::string>{"showBanner(topLeft)"});
    eng().reset();  // no service
    (this->*m.load)();
    frames(1);
    // Resume asks for a banner too, so it is called here to show that it copes without a service
    // and does not create one.
    call("Resume");
    EXPECT_EQ(AdsService::instance(), nullptr);
  }
}

// A scene that sets nothing: every step that needs a reference logs it, once, and goes on.
TEST_F(Managers, UnsetReferencesAreLoggedOnceAndSkipped) {
  for (const Manager& m : kManagers) {
    SCOPED_TRACE(m.name);
    eng().reset();
    clearLoggedErrors();
    Prefs::global().setInt("ModeSelect", m.modeNumber);
    Prefs::global().setInt(m.levelKey, 2);
    loadScene(std::string(R"({"objects": [{"name": "Manager", "components": [{"class": ")") + m.name +
              R"(", "lvls": []}]}, {"name": "Sky", "components": [{"class": "RenderSettings"}]}]})");
    frames(1);
    *m.isFailed = true;
    frames(1);
    // Together with the first frame and the fail above, these calls reach the fields listed next.
    // Level key 2 is not past the last level, so Next takes the way that needs Loading.
    for (const char* handler : {"Pause", "Resume", "stearing", "arrow", "Next"}) call(handler);
    for (const char* field : {"lvls", "failPanel", "Sound", "driveButtons", "pausePanel", "SteeringGreen", "Loading"}) {
      int mentions = 0;
      for (const std::string& e : loggedErrors()) mentions += e.find(field) != std::string::npos;
      EXPECT_GE(mentions, 1) << field;
    }
    // Pause and Resume have both run once by now, so a second round touches the same unset fields,
    // and any growth in the count would be a repeated message.
    const std::size_t errors = loggedErrors().size();
    call("Pause");
    call("Resume");
    EXPECT_EQ(loggedErrors().size(), errors) << "each unset field is logged once";
  }
}

}  // namespace
}  // namespace aero::test
