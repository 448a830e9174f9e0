// Flight-zone volumes and solids met by the aircraft: failure solids, auto-landing, the
// booster and its enabler, drag volumes, control reveal and the seagull strike.
#include "cameras/smooth_follow_bb1.h"
#include "flight/auto_landing.h"
#include "flight/booster_enabler.h"
#include "flight/drag_volumes.h"
#include "flight/fail_script.h"
#include "flight/game_manager.h"
#include "flight/heli_controller.h"
#include "flight/joy_btns_on.h"
#include "flight/speed_booster.h"
#include "flight/trigger_enter_ring.h"
#include "flight_triggers/fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"

namespace aero::test {
namespace {

using Volumes = FlightFixture;

// The aircraft's controller with the cameras its operations switch, kept disabled so that
// only the operations under test run.
HeliController* idleController(Object* aircraft, Camera** completeCam = nullptr) {
  Engine& e = Engine::get();
  Object* holder = e.createObject("Controller", aircraft);
  // The holder stays inactive until the component is disabled and its cameras are assigned, so
  // activation finds them in place.
  holder->setActive(false);
  auto* heli = holder->addComponent<HeliController>();
  heli->setEnabled(false);
  heli->Speed_particles = e.createObject("Speed", holder);
  heli->All_camera.push_back(e.createObject("Cam0", holder)->addComponent<Camera>());
  Camera* done = e.createObject("CompleteCam", holder)->addComponent<Camera>();
  done->setEnabled(false);
  heli->missionCompleteCamera = done;
  holder->setActive(true);
  // The controller is published through the static because the tests never hand it to the volumes
  // or the booster themselves.
  HeliController::instance = heli;
  if (completeCam) *completeCam = done;
  return heli;
}

// The same flight is made twice, first by an untagged crate and then by the aircraft. The wall's
// near face is at z = 2.5 and a unit box starts with its front at 0.5, so at 10 units a second the
// gap of 2 closes in 0.2 s, well inside each 0.5 s run.
TEST_F(Volumes, FailureSolidFailsOnTheAircraftOnly) {
  Object* wall = box("Wall", Vec3(0, 0, 3), Vec3(4, 4, 1));
  wall->addComponent<FAilScript>();
  Rigidbody* crate = body("Crate", "Untagged", Vec3(-10, 0, 0), false);
  crate->setVelocity(Vec3(0, 0, 10));
  crate->transform()->setPosition(Vec3(0, 0, 0));
  seconds(0.5);
  EXPECT_FALSE(Game_Manager::isFailed);
  EXPECT_TRUE(wall->activeSelf());

  // The crate starts from the same point and would stand in the aircraft's path to the wall, so it
  // is taken out first.
  crate->object()->setActive(false);
  Rigidbody* aircraft = player(Vec3(0, 0, 0), /*kinematic=*/false);
  aircraft->setVelocity(Vec3(0, 0, 10));
  seconds(0.5);
  EXPECT_TRUE(Game_Manager::isFailed);
  EXPECT_FALSE(wall->activeSelf());
}

TEST_F(Volumes, AutoLandingCompletesTheLevelAfterATenthOfASecond) {
  volume<AutoLanding>("AutoLanding", Vec3(0, 0, 10), Vec3(4));
  Object* aircraft = player(Vec3(0, 0, 0))->object();
  Camera* done = nullptr;
  HeliController* heli = idleController(aircraft, &done);

  // In on the eighth frame of the glide, at z = 8.
  glide(aircraft, Vec3(0, 0, 10), 10);
  ASSERT_FALSE(done->enabled());
  frames(2);  // 0.08 s after the entry
  EXPECT_FALSE(done->enabled());
  EXPECT_FALSE(heli->isInvoking("comp"));
  // Two more frames make 0.12 s since the entry, just past the tenth of a second at which the
  // camera switches.
  frames(2);
  EXPECT_TRUE(done->enabled());
  EXPECT_EQ(done->object()->parent(), nullptr);
  EXPECT_TRUE(loggedErrors().empty());
  EXPECT_TRUE(heli->isInvoking("comp"));
  // After 65 frames the pending call has still not completed the level, and 10 more let it do so.
  // That places completion between 1.3 and 1.5 s after this point.
  seconds(1.3);
  EXPECT_FALSE(Game_Manager::isComplete);
  seconds(0.2);
  EXPECT_TRUE(Game_Manager::isComplete);
}

TEST_F(Volumes, AutoLandingIgnoresOtherBodies) {
  volume<AutoLanding>("AutoLanding", Vec3(0, 0, 10), Vec3(4));
  Object* bird = body("Bird", "segull", Vec3(0, 0, 0), true)->object();
  Camera* done = nullptr;
  idleController(make("Aircraft"), &done);
  glide(bird, Vec3(0, 0, 10), 10);
  // Two seconds exceed the landing delay and the completion delay together, about 1.6 s, so a
  // landing wrongly started by the bird would show by now.
  seconds(2);
  EXPECT_FALSE(done->enabled());
  EXPECT_FALSE(Game_Manager::isComplete);
}

TEST_F(Volumes, BoosterEnablerMakesTheButtonPressable) {
  auto* enabler = volume<BoosterENabler>("BoostZone", Vec3(0, 0, 10));
  auto* button = make("Boost")->addComponent<Button>();
  button->interactable = false;
  enabler->booster_btn = button;
  Object* bird = body("Bird", "segull", Vec3(0, 0, 0), true)->object();
  // The bird goes first because the button starts off: once the aircraft has switched it on, a
  // wrong reaction to the bird could no longer be seen.
  glide(bird, Vec3(0, 0, 10), 10);
  EXPECT_FALSE(button->interactable);
  glide(player(Vec3(0, 0, 0))->object(), Vec3(0, 0, 10), 10);
  EXPECT_TRUE(button->interactable);
}

TEST_F(Volumes, DragVolumesSetTheEnteringBodysDrag) {
  struct Case {
    const char* volume;
    float drag;
  };
  // Both volume classes share one body of checks by being looked up by their registered names,
  // which must match exactly because the lookup result is dereferenced.
  for (const Case& c : {Case{"DragIncrease", 1.0f}, Case{"Dragdecrease", 0.05f}}) {
    SCOPED_TRACE(c.volume);
    eng().reset();
    Object* zone = box("Zone", Vec3(0, 0, 10), Vec3(2), true);
    zone->addComponent(*Registry::get().find(c.volume));
    Rigidbody* aircraft = player(Vec3(0, 0, 0));
    Rigidbody* crate = body("Crate", "Untagged", Vec3(3, 0, 0), true);
    // The starting drag of 0.3 differs from both expected values, 1.0 and 0.05, so an untouched
    // body cannot pass for a changed one.
    aircraft->drag = crate->drag = 0.3f;
    glide(aircraft->object(), Vec3(0, 0, 10), 10);
    // The crate ends in the same zone as the aircraft, so its unchanged drag comes from what it is
    // and not from missing the volume.
    glide(crate->object(), Vec3(0, 0, 10), 10);
    EXPECT_FLOAT_EQ(aircraft->drag, c.drag);
    EXPECT_FLOAT_EQ(crate->drag, 0.3f);
  }
}

// A "Player" collider on a child of the body has no rigid body of its own: reported once,
// nothing changes, and the flight goes on.
TEST_F(Volumes, DragVolumeReportsAPlayerColliderWithoutItsOwnBody) {
  volume<DragIncrease>("Zone", Vec3(0, 0, 10));
  Rigidbody* aircraft = body("Aircraft", "Untagged", Vec3(0, 0, 0), true);
  Object* wing = make("Wing", aircraft->object());
  wing->setTag("Player");
  wing->addComponent<BoxCollider>()->size = Vec3(0.5f);
  glide(aircraft->object(), Vec3(0, 0, 10), 10);
  // Going out and back in produces a second entry, so the single logged error at the end shows
  // that the repeat is not reported again.
  glide(aircraft->object(), Vec3(0, 0, 0), 10);
  glide(aircraft->object(), Vec3(0, 0, 10), 10);
  EXPECT_FLOAT_EQ(aircraft->drag, 0);
  EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(Volumes, ControlRevealShowsEveryButton) {
  auto* reveal = volume<JoyBtns_On>("Reveal", Vec3(0, 0, 10));
  for (const char* name : {"Up", "Down", "Left"}) {
    Object* b = make(name);
    b->setActive(false);
    reveal->JoyBtns.push_back(b);
  }
  glide(body("Bird", "segull", Vec3(0, 0, 0), true)->object(), Vec3(0, 0, 10), 10);
  for (auto& b : reveal->JoyBtns) EXPECT_FALSE(b->activeSelf());
  glide(player(Vec3(0, 0, 0))->object(), Vec3(0, 0, 10), 10);
  for (auto& b : reveal->JoyBtns) EXPECT_TRUE(b->activeSelf());
}

// The rows run in order on one booster with no reset between them, so each starts from the state
// the last one left. The second button and the particles are already on at the start, so the third
// row, coming after the switch back, is the one that proves they are turned on again.
TEST_F(Volumes, BoosterSwitchesTheViewButtonsAndSpeedFactor) {
  Object* aircraft = make("Aircraft");
  HeliController* heli = idleController(aircraft);
  Object* host = make("Booster");
  auto* booster = host->addComponent<SpeedBooster>();
  booster->myCam = make("View")->addComponent<Camera>();
  booster->x1_btn = make("x1");
  booster->x2_btn = make("x2");
  booster->ParticalEffect = make("Nitro");

  struct Row {
    const char* op;
    float fov;
    bool x1, x2;
    float boost;
    bool particles;
  };
  const Row rows[] = {
      {"NitroSpeed_Down", 60, false, true, 10.35f, true},
      {"NitroSpeed_Up", 40, true, false, 1.0f, false},
      {"NitroSpeed_Down", 60, false, true, 10.35f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.op);
    ASSERT_TRUE(booster->classInfo().findMethod(r.op)->invoke(*booster, {}));
    EXPECT_FLOAT_EQ(booster->myCam->fieldOfView, r.fov);
    EXPECT_EQ(booster->x1_btn->activeSelf(), r.x1);
    EXPECT_EQ(booster->x2_btn->activeSelf(), r.x2);
    EXPECT_FLOAT_EQ(heli->speedBoost, r.boost);
    EXPECT_EQ(booster->ParticalEffect->activeSelf(), r.particles);
  }
}

// Sets a ring with everything it switches in the off state, so whatever is on later was turned on
// by the strike. The bird rig starts as a child of the aircraft, which lets a test see it being
// detached.
class SeagullStrike : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    Object* aircraft = make("Aircraft");
    rig = make("BirdRig", aircraft);
    ring = volume<triggerEnterRing>("Ring", Vec3(0, 0, 10));
    smoke = make("Smoke");
    smoke->setActive(false);
    hud = make("GamePlay");
    hud->setActive(false);
    stick = make("Joystick");
    stick->setActive(false);
    Object* camObj = make("MainCamera");
    follow = camObj->addComponent<SmoothFollowBB1>();
    follow->setEnabled(false);
    cam = camObj->addComponent<Camera>();
    cam->setEnabled(false);
    ring->activate_SmokeTrail = smoke;
    ring->segull_obj = rig;
    ring->game_play = hud;
    ring->joystick = stick;
    ring->main_camera = cam;
  }
  // A seagull flown into the ring; the strike happens on the frame it enters.
  // A handle: the strike destroys the bird, possibly within these frames.
  Ref<Object> birdIn(const std::string& name = "Gull") {
    Ref<Object> bird = body(name, "segull", Vec3(0, 0, 0), true)->object();
    // The ring spans z = 9 to 11 and the bird reaches 0.5 ahead of its centre, so it enters on the
    // ninth frame, at z = 9. The loop stops at the strike, and also if the bird is gone, since its
    // transform could not be used then. The strike flag must be false on entry or the bird never
    // moves.
    for (int i = 0; i < 10 && !ringStruck() && bird; ++i) {
      bird->transform()->setPosition(Vec3(0, 0, i + 1.0f));
      frames(1);
    }
    return bird;
  }
  bool ringStruck() const { return HeliController::isPlane_hitted; }

  // Held as a handle because the clean-up after a strike destroys the rig. The ring is a plain
  // pointer and dies in the same clean-up, so a test must take a handle to its object beforehand.
  Ref<Object> rig;
  triggerEnterRing* ring;
  Object* smoke;
  Object* hud;
  Object* stick;
  SmoothFollowBB1* follow;
  Camera* cam;
};

TEST_F(SeagullStrike, StrikesOnceThenRestoresTheViewAndClearsAway) {
  Time::setTimeScale(0.5f);  // the slow-motion cut that led here
  Ref<Object> bird = birdIn();
  ASSERT_TRUE(HeliController::isPlane_hitted);
  frames(1);
  EXPECT_EQ(bird.get(), nullptr);
  ASSERT_TRUE(rig);
  EXPECT_EQ(rig->parent(), nullptr);
  EXPECT_TRUE(smoke->activeSelf());
  EXPECT_FALSE(hud->activeSelf());

  // 0.5 s of game time at half speed: back to full speed with the HUD.
  frames(48);
  // At half speed a 0.02 s frame adds 0.01 s of game time. The 49 frames since the strike make
  // 0.49 s, and the next four pass the 0.5 s mark.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  frames(4);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_TRUE(stick->activeSelf());
  EXPECT_FALSE(cam->enabled());

  // 0.8 s after the strike: the follow camera is back and the rig and ring are gone.
  Ref<Object> ringObj = ring->object();
  // Back at full speed these 15 frames add 0.3 s to a little over 0.5 s, which passes the 0.8 s
  // mark.
  seconds(0.3);
  EXPECT_TRUE(cam->enabled());
  EXPECT_TRUE(follow->enabled());
  EXPECT_FALSE(rig);
  EXPECT_FALSE(ringObj);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(SeagullStrike, ActsOnTheFirstSeagullOnly) {
  birdIn("Gull1");
  // The flag is cleared by hand so that the second bird flies at all and a second strike would be
  // visible. Its ten frames take 0.2 s, so the ring, removed 0.8 s after the first strike, is
  // still there to be entered.
  HeliController::isPlane_hitted = false;
  Ref<Object> second = birdIn("Gull2");
  EXPECT_FALSE(HeliController::isPlane_hitted);
  EXPECT_TRUE(second);
}

TEST_F(SeagullStrike, TheAircraftDoesNotTriggerIt) {
  glide(player(Vec3(0, 0, 0))->object(), Vec3(0, 0, 10), 10);
  // One second outlasts the 0.8 s clean-up, so a ring that still exists was never set off.
  seconds(1);
  EXPECT_FALSE(HeliController::isPlane_hitted);
  EXPECT_FALSE(smoke->activeSelf());
  EXPECT_TRUE(ring->object());
}

}  // namespace
}  // namespace aero::test
