// The airplane stunt mode: the turning sky, the aircraft's contacts (no hit allowance, the
// delayed "Complete", the "Finish" marker and the aircraft hiding itself), the chosen
// aircraft and the analytics switch.

#include "ground/fixture.h"
#include "ground/parking_stunt_mode.h"
#include "ground/player_position_stunt_mode.h"
#include "ground/stunt_parking.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_settings.h"
#include "state/menu_manager_state.h"

namespace aero::test {
namespace {

// Plays the stunt level in a fresh engine and checks what the manager, the aircraft's contacts and
// the scene switches do to panels, money and time. restart() drops the engine, loads the scene and
// runs one frame, in which components start. aircraft() then adds the body 10 m short of z = 0,
// and glide() carries it into tagged volumes. Contacts reach the manager through the static
// StuntParking::dropBool, so tests watch both that flag and the panels. Settings must be stored
// before restart(), because the level is chosen while the scene comes up.
class Stunt : public GroundTest {
 protected:
  void SetUp() override {
    GroundTest::SetUp();
    Prefs::global().setInt("ModeSelect", 5);
    Prefs::global().setInt("AS_NewLevels", 2);
  }
  void restart() {
    eng().reset();
    loadStunt();
    frames(1);
  }
  StuntParking* manager() const { return obj("Manager")->getComponent<StuntParking>(); }
  float skyAngle() const { return RenderSettings::current()->skyMaterial().getFloat("_Rotation"); }

  // The aircraft body that carries the trigger component, 10 m before the course.
  Object* aircraft() {
    Object* o = make("Aircraft");
    o->setTag("Player");
    o->transform()->setPosition(Vec3(20, 0, -10));
    auto* rb = o->addComponent<Rigidbody>();
    // Without gravity and as a kinematic body, the aircraft stays on the line along which glide()
    // moves it, so the moment of each contact depends on the path alone.
    rb->useGravity = false;
    rb->isKinematic = true;
    o->addComponent<BoxCollider>();
    o->addComponent<Parking_StuntMode>();
    return o;
  }
  // A finish volume with its arrival marker, hidden, as first child.
  Object* finish(const Vec3& pos) {
    Object* f = volume("Finish", "Finish", pos);
    make("Marker", f)->setActive(false);
    make("Other", f)->setActive(false);
    return f;
  }
};

TEST_F(Stunt, TheSkyTurnsWithGameTimeAlsoWhilePaused) {
  restart();
  // With the frame run by restart() this makes 50 frames of 0.02 s, which is one second and 4
  // degrees of sky.
  frames(49);
  EXPECT_NEAR(skyAngle(), 4 * 1.0f, 1e-3f);  // skySpeed 4, one second in
  manager()->Pause();
  // 100 steps of 0.1 s at time scale 0.01 give 0.1 s of game time, so the angle grows from 4 to
  // 4.4; the second after Resume() brings it to 8.4.
  step(100, 0.1);  // ten seconds at a hundredth of the speed
  EXPECT_NEAR(skyAngle(), 4 * 1.1f, 1e-2f);
  manager()->Resume();
  frames(50);
  EXPECT_NEAR(skyAngle(), 4 * 2.1f, 1e-2f);
}

TEST_F(Stunt, PauseKeepsTheSoundPlaying) {
  restart();
  AudioListener::setPause(false);
  manager()->Pause();
  EXPECT_FALSE(AudioListener::paused());
}

TEST_F(Stunt, TheAircraftStartsAtFullSpeed) {
  restart();
  // Slowed after the level has started and before the aircraft exists, so the return to 1 comes
  // from the aircraft's own first frame.
  Time::setTimeScale(0.3f);
  aircraft();
  frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(Stunt, AnyObstacleFailsAtTheFirstContact) {
  const struct {
    const char* tag;
    bool fails;
  } cases[] = {{"fail", true},     {"fail1", true},   {"Hurdle", true},
               {"Crash", true},    {"Player", false}, {"Untagged", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    restart();
    Object* a = aircraft();
    volume("Obstacle", c.tag, Vec3(20, 0, 0));
    glide(a, Vec3(20, 0, 0));
    EXPECT_EQ(shown("UI/Fail"), c.fails);
    // A failing contact must not count as a completion as well.
    EXPECT_FALSE(StuntParking::dropBool);
  }
}

TEST_F(Stunt, ACompleteVolumeFinishesTheLevelAfterOnePointTwoSeconds) {
  restart();
  Object* a = aircraft();
  volume("Complete", "Complete", Vec3(20, 0, 0));
  // Into the volume, then stay: one contact.
  glide(a, Vec3(20, 0, 0), 5);
  // Taken once the glide of 5 frames is over. The contact may come a little before that, which the
  // tolerance of 0.1 s, also 5 frames, allows for. The loop below gives up after 3 s, so a flag
  // that never rises fails the check instead of hanging the test.
  const double entered = Time::time();
  while (!StuntParking::dropBool && Time::time() < entered + 3) frames(1);
  EXPECT_NEAR(Time::time() - entered, 1.2, 0.1);
  // The manager acts on the flag in the following frame: it hides the controls and pays the 500.
  frames(1);
  EXPECT_FALSE(shown("UI/DriveButtons"));
  EXPECT_EQ(Prefs::global().getInt("Dollars"), 500);
}

TEST_F(Stunt, ACrashWithinOnePointTwoSecondsOfCompleteFails) {
  restart();
  Object* a = aircraft();
  volume("Complete", "Complete", Vec3(20, 0, 0));
  volume("Wall", "Crash", Vec3(20, 0, 5));
  glide(a, Vec3(20, 0, 0), 5);
  glide(a, Vec3(20, 0, 5), 10);  // 0.2 s later
  EXPECT_TRUE(shown("UI/Fail"));
  seconds(2);
  // The crash does not cancel the delayed call, so the flag still rises. It stays up because the
  // failed level no longer takes it, and the next 7 s show neither panel nor reward.
  EXPECT_TRUE(StuntParking::dropBool) << "raised 1.2 s after the contact";
  seconds(7);
  EXPECT_FALSE(shown("UI/Complete"));
  EXPECT_EQ(Prefs::global().getInt("Dollars"), 0);
}

TEST_F(Stunt, TheFinishShowsItsMarkerAndTheAircraftLeavesTheCourse) {
  restart();
  Object* a = aircraft();
  Object* f = finish(Vec3(20, 0, 0));
  volume("Wall", "Crash", Vec3(20, 0, 3));
  glide(a, Vec3(20, 0, 0), 5);
  EXPECT_TRUE(f->child(0)->activeSelf());
  EXPECT_FALSE(f->child(1)->activeSelf());
  EXPECT_TRUE(a->activeSelf());
  // The aircraft hides itself shortly after the contact, not in it; the check before this wait
  // still finds it active.
  seconds(0.12);
  EXPECT_FALSE(a->activeSelf());
  // Hidden, the aircraft reports nothing more.
  a->transform()->setPosition(Vec3(20, 0, 3));
  seconds(7);
  EXPECT_TRUE(shown("UI/Complete"));
  EXPECT_FALSE(shown("UI/Fail"));
  EXPECT_EQ(Prefs::global().getInt("Dollars"), 500);
}

TEST_F(Stunt, TheChosenAircraftAndTheAirportAreSwitchedOnAtCreation) {
  const char* scene = R"({"objects": [
    {"name": "Setup", "components": [{"class": "PlayerPositionStuntMode", "Airport": "Airport",
      "player_0": "P0", "player_1": "P1", "player_2": "P2", "player_3": "P3", "player_4": "P4", "player_5": "P5"}]},
    {"name": "Airport", "active": false},
    {"name": "P0", "active": false}, {"name": "P1", "active": false}, {"name": "P2", "active": false},
    {"name": "P3", "active": false}, {"name": "P4", "active": false}, {"name": "P5", "active": false}]})";
  const struct {
    int plane;
    const char* active;
  } cases[] = {{0, "P0"}, {3, "P3"}, {5, "P5"}, {6, ""}, {-1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plane);
    eng().reset();
    state::MenuManager::plane_number = c.plane;
    // No frame is stepped after loading, so the checks see what the component does at creation.
    // The plane number therefore has to be set before this line.
    loadScene(scene);
    EXPECT_TRUE(shown("Airport"));
    std::string active;
    // Joining the names also catches an extra aircraft: P0 left on beside P3 would give "P0P3".
    for (int k = 0; k < 6; ++k)
      if (shown("P" + std::to_string(k))) active += "P" + std::to_string(k);
    EXPECT_EQ(active, c.active);
  }
  // The number is static and this fixture has no TearDown of its own to restore it, so it is put
  // back here for later tests.
  state::MenuManager::plane_number = 0;
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Stunt, TheAnalyticsSwitchCoversFifteenLevelsWhateverTheMode) {
  const struct {
    int mode;
    int level;
    const char* analytics;
    // Level 12 separates the two switches: the analytics group has an entry for it while the
    // scene's levels show none. Mode 4 with level 3 shows that both read "AS_NewLevels" whatever
    // the mode is.
    const char* root;
  } cases[] = {{5, 12, "L12", ""}, {5, 10, "L10", "L10"}, {4, 3, "L3", "L3"}, {5, 16, "", ""}, {5, 0, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
    Prefs::global().setInt("ModeSelect", c.mode);
    Prefs::global().setInt("AS_NewLevels", c.level);
    restart();
    EXPECT_EQ(activeLevels("Analytics/Events"), c.analytics);
    EXPECT_EQ(activeLevels(), c.root);
  }
}

}  // namespace
}  // namespace aero::test
