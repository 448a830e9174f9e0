// The landing gear: toggles and their six-and-a-half-second lock, the automation by height
// (retract after take-off, extend on the way down), the gear and brake buttons, the particle
// effects of the height check, and the level without a height check.
#include "flight_controller/flight_fixture.h"
#include "state/keys.h"

namespace aero::test {
namespace {

class FlightGear : public FlightTest {};

struct GearClips {
  int plane;
  Animation* FlightTest::*anim;
  const char* raising;
  const char* lowering;
  float loweringSpeed;
};

const GearClips kGearClips[] = {
    {0, &FlightTest::gear0, "GearRaise", "ladingGear", 1},
    {1, &FlightTest::gear2, "aircraft_landing_Gear", "aircraft_landing_Gear", -1},
    {5, &FlightTest::gear2, "aircraft_landing_Gear", "aircraft_landing_Gear", -1},
};

TEST_F(FlightGear, TogglesAtMostOncePerSixAndAHalfSecondsWithTheAircraftsClips) {
  for (const GearClips& c : kGearClips) {
    SCOPED_TRACE("aircraft " + std::to_string(c.plane));
    SetUp();
    build({.plane = c.plane});
    begin();
    Animation* anim = this->*c.anim;
    ASSERT_TRUE(heli->landingGearDown());

    activator->landing_DownGear();  // the named message, as the gear button sends it
    EXPECT_FALSE(heli->landingGearDown());
    EXPECT_FALSE(heli->gearTogglable());
    EXPECT_EQ(playing(anim), c.raising);
    EXPECT_FLOAT_EQ(anim->state(c.raising).speed(), 1);
    EXPECT_FALSE(gearPressed->activeSelf());
    EXPECT_TRUE(gearUnpressed->activeSelf());
    EXPECT_TRUE(gearUnpressedTxt->activeSelf());
    EXPECT_FALSE(brakeObj->activeSelf());
    EXPECT_TRUE(amazingView->activeSelf());
    fly(1);
    EXPECT_EQ(sounds->count("landing_in"), 1);
    EXPECT_EQ(sounds->count("buttonClickSound"), 1);

    fly(63);  // 6.4 s after the toggle
    activator->landing_DownGear();
    EXPECT_FALSE(heli->landingGearDown()) << "a toggle inside the lock is refused";
    EXPECT_FALSE(amazingView->activeSelf()) << "the view hides after 3 s";

    fly(2);  // 6.6 s
    EXPECT_TRUE(heli->gearTogglable());
    activator->landing_DownGear();
    EXPECT_TRUE(heli->landingGearDown());
    EXPECT_EQ(playing(anim), c.lowering);
    AnimationState lowering = anim->state(c.lowering);
    EXPECT_FLOAT_EQ(lowering.speed(), c.loweringSpeed);
    if (c.loweringSpeed < 0) {
      EXPECT_FLOAT_EQ(lowering.time(), lowering.length());
    }
    EXPECT_TRUE(gearPressed->activeSelf());
    EXPECT_FALSE(gearUnpressed->activeSelf());
    EXPECT_FALSE(gearUnpressedTxt->activeSelf());
    fly(1);
    EXPECT_EQ(sounds->count("landing_out"), 1);
    TearDown();
  }
}

TEST_F(FlightGear, AStartInTheAirRaisesTheGearAtOnceWithoutTheLock) {
  for (const GearClips& c : kGearClips) {
    SCOPED_TRACE("aircraft " + std::to_string(c.plane));
    SetUp();
    build({.position = {0, 60, 0}, .isFly = true, .plane = c.plane});
    begin();
    Animation* anim = this->*c.anim;
    EXPECT_FALSE(heli->landingGearDown());
    EXPECT_TRUE(heli->gearTogglable());
    // At speed 50 the one-second clip is over within the first frame: the wheels are up.
    EXPECT_FLOAT_EQ(anim->state(c.raising).speed(), 50);
    EXPECT_EQ(playing(anim), "");
    EXPECT_NEAR(anim->object()->findChild("Wheels")->transform()->localEulerAngles().x, 90, 1e-3f);
    Animation* other = anim == gear0 ? gear2 : gear0;
    EXPECT_NEAR(other->object()->findChild("Wheels")->transform()->localEulerAngles().x, 0, 1e-3f);
    TearDown();
  }
}

TEST_F(FlightGear, TakeOffRetractsInTheBandAndTheDescentExtendsItBeforeTheRunway) {
  build({.throttle = 1});
  begin();
  fly(5);
  EXPECT_TRUE(brakeObj->activeSelf()) << "the brake shows on the runway";
  EXPECT_EQ(playing(brakeAnim), "brake_anim");
  flyFor(15);
  ASSERT_GT(heli->currentSpeed(), 0.9f);
  ASSERT_FLOAT_EQ(y(), 2);

  // Pull up: the gear stays down until the band, the brake goes as the wheels leave.
  Aircraft_Handle::position = {0, -1};
  bool braked = false;
  while (heli->landingGearDown() && y() < 10) {
    fly(1);
    if (y() > 2.2f && !braked) {
      fly(8);  // the brake's clip plays back, the button goes 0.67 s later
      EXPECT_FALSE(brakeObj->activeSelf());
      EXPECT_FLOAT_EQ(brakeAnim->state("brake_anim").speed(), -1);
      braked = true;
    }
  }
  EXPECT_TRUE(braked);
  EXPECT_FALSE(heli->landingGearDown()) << "retracted at height 4";
  EXPECT_GE(y(), 4);
  EXPECT_LT(y(), 5);
  EXPECT_TRUE(landingGear->activeSelf());
  EXPECT_EQ(playing(gear0), "GearRaise");
  EXPECT_EQ(playing(gearButtonAnim), "landing_gear_btn");
  flyFor(1.1);
  EXPECT_EQ(playing(gearButtonAnim), "landing_gear_btn_blink");

  // Above the band the gear button hides.
  while (y() < 35) fly(1);
  fly(3);
  EXPECT_FALSE(landingGear->activeSelf());
  EXPECT_FALSE(heli->landingGearDown());

  // Nose down: the gear comes out on the way into the band.
  Aircraft_Handle::position = {0, 1};
  while (!heli->landingGearDown() && y() > 3) fly(1);
  EXPECT_TRUE(heli->landingGearDown());
  EXPECT_LT(y(), 30);
  EXPECT_GT(y(), 28);
  EXPECT_EQ(playing(gear0), "ladingGear");
  while (y() > 2) fly(1);
  fly(5);
  EXPECT_FLOAT_EQ(y(), 2) << "the gear holds it on the runway";
  EXPECT_FALSE(landingGear->activeSelf()) << "the gear button hides below 4";
  EXPECT_TRUE(brakeObj->activeSelf());
}

TEST_F(FlightGear, TheThirdTrainingLevelHasNoHeightCheck) {
  struct Case {
    int mode, level;
    bool checked;
  };
  for (Case c : {Case{1, 3, false}, Case{1, 2, true}, Case{2, 3, true}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    SetUp();
    Prefs::global().setInt(keys::ModeSelect, c.mode);
    Prefs::global().setInt(keys::T_NewLevels, c.level);
    build({.boundry_val = 0});
    begin();
    fly(5);
    EXPECT_EQ(brakeObj->activeSelf(), c.checked);
    EXPECT_EQ(counterVal->enabled(), c.checked) << "the boundary alarm";
    EXPECT_EQ(heli->boundaryAlarmTime() > 0, c.checked);
    TearDown();
  }
}

TEST_F(FlightGear, SpeedStreaksNeedHeightSpeedAndNoPauseOrAlert) {
  struct Case {
    const char* name;
    float height;
    float throttleAfterStart;  // used once isFly ends
    void (*apply)(FlightTest&);
    bool shown;
  };
  const Case cases[] = {
      {"high and fast", 60, 1, [](FlightTest&) {}, true},
      {"low", 9, 1, [](FlightTest&) {}, false},
      {"paused", 60, 1, [](FlightTest&) { Game_Manager::isPause = true; }, false},
      {"fuel alert", 60, 1, [](FlightTest& t) { t.gm->alert_fuel->setActive(true); }, false},
      {"cash alert", 60, 1, [](FlightTest& t) { t.gm->Alert->setActive(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    build({.position = {0, c.height, 0}, .isFly = true, .boundry_val = 10000});
    begin();
    c.apply(*this);
    fly(3);
    EXPECT_EQ(speedParticles->activeSelf(), c.shown);
    TearDown();
  }
}

TEST_F(FlightGear, SlowAircraftLosesItsStreaks) {
  build({.position = {0, 60, 0}, .isFly = true});
  begin();
  fly(3);
  ASSERT_TRUE(speedParticles->activeSelf());
  heli->isFly = false;  // as at the end of the first second, with the throttle closed
  while (heli->currentSpeed() > 0.6f) fly(1);
  fly(2);
  EXPECT_FALSE(speedParticles->activeSelf());
}

TEST_F(FlightGear, HighAltitudeParticlesByHeightAndSpeed) {
  struct Case {
    float height;
    float activation;  // particles_activation_height; air_activation stays 15
    bool shown;
  };
  for (Case c : {Case{60, 10, true}, Case{60, 70, true}, Case{40, 70, false}}) {
    SCOPED_TRACE(c.height);
    SetUp();
    build({.position = {0, c.height, 0}, .isFly = true});
    heli->particles_activation_height = c.activation;
    begin();
    fly(3);
    EXPECT_EQ(airParticles->activeSelf(), c.shown);
    TearDown();
  }
  // Below speed 0.3 they are off whatever the height.
  SetUp();
  build({.position = {0, 60, 0}});
  begin();
  airParticles->setActive(true);
  fly(3);
  EXPECT_FALSE(airParticles->activeSelf());
}

}  // namespace
}  // namespace aero::test
