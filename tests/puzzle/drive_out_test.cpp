// From the touch on the cleared vehicle to the win panel: the drive-out starts only with a
// clear path and a touch that began on the player's vehicle, plays its sounds and particles,
// runs the vehicle backwards on its transform, and any vehicle entering the win zone wins.
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "puzzle/car_wining_animation.h"
#include "puzzle/on_click_win_player_animation.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/raycast_checker.h"
#include "puzzle/touch_drag.h"
#include "puzzle/win_zone.h"

namespace aero::test {
namespace {

class DriveOut : public PuzzleTest {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    player = vehicle("Player", Vec2(0, 0));
    checker = player->addComponent<RaycastChecker>();
    checker->Playerlayer = 64;
    for (auto* ref : {&checker->Headlights, &checker->Arrows, &checker->FinishShine}) *ref = make("light", player);

    // Disabled in the scene: added while the vehicle is off, so that it is never enabled early.
    player->setActive(false);
    driveOut = player->addComponent<CarWiningAnimation>();
    driveOut->setEnabled(false);
    driveOut->Speed = 5;
    driveOut->HornSound = horn = sound("Horn");
    driveOut->CarCrossSound = cross = sound("Cross");
    driveOut->WinSound = win = sound("Win");
    Object* fx = make("WinParticle");
    particles = fx->addComponent<ParticleSystem>();
    particles->playOnAwake = false;
    driveOut->WinParticle = particles;
    player->setActive(true);

    Object* level = make("Level");
    starter = level->addComponent<OnClickWinPlayerAnimation>();
    starter->rayCastChecker = checker;
    starter->touchDrag = drag(player);
    starter->Player = player;

    panel = make("WinPanel");
    zone = area("WinZone", Vec2(0, -9), Vec2(4, 1), true)->object()->addComponent<WinZone>();
    zone->WinPanel = panel;
  }

  // The exit beneath the player's vehicle, between it and the win zone.
  void exitBelow() { area("Finish", Vec2(0, -4), Vec2(4, 0.5f), true); }

  Object* player = nullptr;
  RaycastChecker* checker = nullptr;
  CarWiningAnimation* driveOut = nullptr;
  AudioSource *horn = nullptr, *cross = nullptr, *win = nullptr;
  ParticleSystem* particles = nullptr;
  OnClickWinPlayerAnimation* starter = nullptr;
  Object* panel = nullptr;
  WinZone* zone = nullptr;
};

TEST_F(DriveOut, TheWinZoneHidesItsPanelAtStart) {
  frames();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(zone->IsWin);
}

TEST_F(DriveOut, ATouchOnTheClearedVehicleDrivesItOutIntoTheWinZone) {
  exitBelow();
  frames();
  ASSERT_TRUE(checker->isFinish);
  EXPECT_FALSE(horn->isPlaying());

  press(Vec2(0, 0.5f));
  frames();  // the drive-out's first frame follows its enabling
  EXPECT_TRUE(driveOut->enabled());
  for (AudioSource* s : {horn, cross, win}) EXPECT_TRUE(s->isPlaying()) << s->object()->name();
  EXPECT_TRUE(particles->isPlaying());

  // Backwards along its own up axis at Speed, straight on the transform.
  const float y = at(player).y;
  frames(10);
  EXPECT_NEAR(at(player).y, y - 5 * 10 * 0.02f, 1e-3f);
  EXPECT_NEAR(at(player).x, 0, 1e-4f);

  frames(80);
  EXPECT_TRUE(zone->IsWin);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(DriveOut, ItRunsAlongTheVehiclesOwnUpAxis) {
  driveOut->Speed = 2;
  player->transform()->setEulerAngles(Vec3(0, 0, 90));  // own up points to world -x
  driveOut->setEnabled(true);
  frames(25);
  EXPECT_NEAR(at(player).x, 2 * 25 * 0.02f, 1e-3f);
  EXPECT_NEAR(at(player).y, 0, 1e-3f);
}

TEST_F(DriveOut, ATouchWhileBlockedDragsTheVehicleAndStartsNothing) {
  exitBelow();
  vehicle("Truck", Vec2(0, -2), Vec2(2, 1));
  frames();
  ASSERT_FALSE(checker->isFinish);

  press(Vec2(0, 0.5f));
  slideTo(Vec2(0.8f, 0.5f));
  frames(2);
  EXPECT_FALSE(driveOut->enabled());
  EXPECT_FALSE(horn->isPlaying());
  EXPECT_NEAR(at(player).x, 0.8f, 1e-3f);
}

TEST_F(DriveOut, AClearPathWithoutATouchOnThePlayerStartsNothing) {
  exitBelow();
  Object* truck = vehicle("Truck", Vec2(5, 0));
  frames();
  ASSERT_TRUE(checker->isFinish);
  press(at(truck));  // another vehicle is held
  frames(3);
  EXPECT_FALSE(driveOut->enabled());
}

TEST_F(DriveOut, TheHornSoundsOnEveryEnableTheRestOnce) {
  driveOut->setEnabled(true);
  frames();
  for (AudioSource* s : {horn, cross, win}) s->stop();
  particles->stop();

  driveOut->setEnabled(false);
  driveOut->setEnabled(true);
  frames();
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_FALSE(cross->isPlaying());
  EXPECT_FALSE(win->isPlaying());
  EXPECT_FALSE(particles->isPlaying());
}

TEST_F(DriveOut, AGonePlayerStartsNothingAndDoesNotFail) {
  exitBelow();
  frames();
  drag(player)->ColTouched = true;
  eng().destroyNow(player);
  frames(3);
  for (const auto& e : loggedErrors()) ADD_FAILURE() << e;
}

TEST_F(DriveOut, AnyVehiclePushedIntoTheZoneWinsToo) {
  frames();
  Object* truck = vehicle("Truck", Vec2(5, -6), Vec2(1, 1));
  press(at(truck));
  slideTo(Vec2(0.5f, -6));
  slideTo(Vec2(0.5f, -9));
  frames(2);
  EXPECT_TRUE(zone->IsWin);
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace aero::test
