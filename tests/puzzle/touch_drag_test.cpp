// The puzzle's movement rules as a finger gives them: a vehicle follows only a touch that began
// on it and only while the finger is over it, resting vehicles stop it without being pushed,
// and the end of a touch lets every vehicle go.
#include "platform/input/input.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/touch_drag.h"

namespace aero::test {
namespace {

using Drag = PuzzleTest;

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(Drag, CreationTakesTheBodyAndMakesItKinematic) {
  Object* car = vehicle("car", Vec2(0, 0));
  ASSERT_EQ(drag(car)->rb.get(), body(car));
  EXPECT_TRUE(body(car)->isKinematic());
  EXPECT_FALSE(drag(car)->ColTouched);
}

TEST_F(Drag, FollowsTheFingerWithTheGrabOffsetAndLetsGoAtTheEnd) {
  Object* car = vehicle("car", Vec2(0, 0));
  press(Vec2(0.3f, 0.6f));  // grabbed right of and above its centre
  EXPECT_TRUE(drag(car)->ColTouched);
  EXPECT_FALSE(body(car)->isKinematic()) << "a held vehicle collides on its way";

  slideTo(Vec2(3.3f, -1.4f));
  frames(2);  // the last move lands in the next physics step
  expectNear(at(car), Vec2(3, -2));

  release();
  EXPECT_FALSE(drag(car)->ColTouched);
  EXPECT_TRUE(body(car)->isKinematic());
  frames(10);
  expectNear(at(car), Vec2(3, -2));
}

TEST_F(Drag, ATouchThatBeganOnTheApronMovesNothing) {
  Object* car = vehicle("car", Vec2(0, 0));
  press(Vec2(-4, 0));
  slideTo(Vec2(0, 0));  // over the vehicle...
  slideTo(Vec2(3, 0));  // ...and on
  frames(2);
  EXPECT_FALSE(drag(car)->ColTouched);
  EXPECT_TRUE(body(car)->isKinematic());
  expectNear(at(car), Vec2(0, 0), 0);
}

TEST_F(Drag, ABlockedVehicleLosesTheFingerAndFollowsAgainWithItsFirstGrab) {
  Object* a = vehicle("A", Vec2(0, 0), Vec2(1, 1));
  Object* b = vehicle("B", Vec2(3, 0), Vec2(1, 1));  // resting, so kinematic

  press(Vec2(0.2f, 0.3f));
  slideTo(Vec2(6.2f, 0.3f));
  frames(2);
  // Stopped at B's near face, within Box2D's skin; B has not moved.
  EXPECT_LE(at(a).x, 2.0f + 1e-3f);
  EXPECT_GT(at(a).x, 1.9f);
  expectNear(at(b), Vec2(3, 0), 0);
  EXPECT_TRUE(drag(a)->ColTouched) << "the touch that began on A still lasts";

  // Away from A, where nothing holds it back: A does not follow a finger that is not over it.
  const float stoppedAt = at(a).x;
  slideTo(Vec2(6.2f, -3.7f));
  frames(2);
  expectNear(at(a), Vec2(stoppedAt, 0), 1e-3f);

  // Back over A and down: A follows with the offset stored when the touch began.
  slideTo(Vec2(stoppedAt + 0.2f, 0.3f));
  slideTo(Vec2(stoppedAt + 0.2f, -3.7f));
  frames(2);
  expectNear(at(a), Vec2(stoppedAt, -4), 2e-3f);
}

TEST_F(Drag, TheEndOfATouchLetsEveryVehicleGo) {
  Object* a = vehicle("A", Vec2(0, 0));
  Object* b = vehicle("B", Vec2(4, 0));
  drag(b)->ColTouched = true;  // left over from anything: the end clears it too
  body(b)->setKinematic(false);

  press(Vec2(0, 0));
  release();  // far from B
  for (Object* o : {a, b}) {
    SCOPED_TRACE(o->name());
    EXPECT_FALSE(drag(o)->ColTouched);
    EXPECT_TRUE(body(o)->isKinematic());
  }
}

TEST_F(Drag, OnlyTheFirstTouchCounts) {
  Object* a = vehicle("A", Vec2(0, 0));
  Object* b = vehicle("B", Vec2(4, 0));
  press(Vec2(-4, 5));  // the first finger on the apron
  Input::get().fingerDown(1, Vec2(400 + 4 * 40, 400));  // a second one on B
  frames();
  Input::get().fingerMove(1, Vec2(400 + 5 * 40, 400));
  frames(3);
  EXPECT_FALSE(drag(a)->ColTouched);
  EXPECT_FALSE(drag(b)->ColTouched);
  expectNear(at(b), Vec2(4, 0), 0);
}

TEST_F(Drag, AStationaryOrCancelledTouchChangesNothing) {
  Object* car = vehicle("car", Vec2(0, 0));
  press(Vec2(0, 0));
  frames(5);  // stationary
  EXPECT_TRUE(drag(car)->ColTouched);
  Input::get().fingerCancel(0);
  frames();
  EXPECT_TRUE(drag(car)->ColTouched);
  EXPECT_FALSE(body(car)->isKinematic());
}

// The point query skips the ignore-ray-cast layer only: an overlay there (a win zone, a hint)
// lying over a vehicle does not hide it, one on any other layer does.
TEST_F(Drag, AnOverlayHidesTheVehicleUnlessItIsOnTheIgnoreRaycastLayer) {
  struct Case {
    int layer;
    bool grabbed;
  };
  for (const Case c : {Case{2, true}, Case{0, false}, Case{8, false}}) {
    SCOPED_TRACE(c.layer);
    Object* car = vehicle("car", Vec2(0, 0));
    BoxCollider2D* overlay = area("overlay", Vec2(0, 0), Vec2(4, 4), true);
    overlay->transform()->setPosition(Vec3(0, 0, -1));  // nearer the camera than the vehicle
    overlay->object()->setLayer(c.layer);
    press(Vec2(0, 0));
    EXPECT_EQ(drag(car)->ColTouched, c.grabbed);
    release();
    eng().destroyNow(car);
    eng().destroyNow(overlay->object());
  }
}

TEST_F(Drag, AVehicleHeldToOneAxisByItsBodyMovesOnlyAlongIt) {
  Object* car = vehicle("car", Vec2(0, 0));
  body(car)->freezePositionY = true;
  press(Vec2(0, 0));
  slideTo(Vec2(2, 0.5f));
  frames(2);
  expectNear(at(car), Vec2(2, 0), 0.05f);
  EXPECT_EQ(at(car).y, 0);
}

}  // namespace
}  // namespace aero::test
