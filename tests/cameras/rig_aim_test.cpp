// A camera rig whose camera is off leaves its aim pending: what reads the camera, or an object
// below it, or writes to it, still finds the aim the rig would have written, while frames in
// which nobody looks do not work it out.

#include "cameras/camera_fixture.h"
#include "cameras/mover.h"
#include "platform/core/camera_rig.h"
#include "platform/render/camera.h"

namespace aero::test {

// Places its object 10 behind and 3 above the target, looking at it (or only turns towards it),
// and counts the aims it works out.
class CountingRig : public CameraRig {
 public:
  Ref<Transform> target;
  bool turnsOnly = false;
  int aims = 0;
  void lateUpdate() override { aimOrDefer(turnsOnly); }
  void aim() override {
    ++aims;
    Transform* t = target.get();
    if (!t) return;
    if (!turnsOnly) transform()->setPosition(t->position() + Vec3(0, 3, -10));
    transform()->lookAt(t->position());
  }
};

namespace {

class RigAim : public CameraTest {
 protected:
  Object* plane = nullptr;

  void SetUp() override {
    CameraTest::SetUp();
    plane = player({0, 20, 0});
    auto* m = plane->addComponent<CamTestMover>();
    m->speed = 30;
    m->yawRate = 40;
  }
  // A camera object with its rig following the plane; the camera on or off.
  CountingRig* rig(const std::string& name, bool cameraOn, bool turnsOnly = false) {
    Object* o = make(name);
    o->transform()->setPosition({5, 0, -40});
    o->addComponent<Camera>()->setEnabled(cameraOn);
    auto* r = o->addComponent<CountingRig>();
    r->target = plane->transform();
    r->turnsOnly = turnsOnly;
    return r;
  }
};

TEST_F(RigAim, AnOffCameraReadsAsTheAimedOneButIsOnlyAimedWhenRead) {
  CountingRig* on = rig("On", true);
  CountingRig* off = rig("Off", false);
  step(1, kDt);
  EXPECT_EQ(on->aims, 1);
  EXPECT_EQ(off->aims, 0);
  step(9, kDt);
  EXPECT_EQ(on->aims, 10);
  EXPECT_EQ(off->aims, 0) << "nothing read the off camera";

  for (int i = 0; i < 20; ++i) {
    step(1, kDt);
    Transform* a = on->transform();
    Transform* b = off->transform();
    ASSERT_EQ(b->position(), a->position()) << i;
    ASSERT_EQ(b->rotation(), a->rotation()) << i;
    ASSERT_EQ(b->localEulerAngles(), a->localEulerAngles()) << i;
    ASSERT_EQ(b->localToWorld(), a->localToWorld()) << i;
  }
  EXPECT_EQ(off->aims, 20) << "one aim per frame that read it, however many reads";
}

TEST_F(RigAim, WhatHangsBelowAnOffCameraSeesItAimed) {
  CountingRig* on = rig("On", true);
  CountingRig* off = rig("Off", false);
  Object* onChild = make("OnChild", on->object());
  Object* offChild = make("OffChild", off->object());
  onChild->transform()->setLocalPosition({1, 2, 3});
  offChild->transform()->setLocalPosition({1, 2, 3});
  step(1, kDt);
  // Cached before the next frames: the camera's aim must still reach the child.
  const Vec3 first = offChild->transform()->position();
  EXPECT_EQ(first, onChild->transform()->position());
  step(5, kDt);
  EXPECT_NE(offChild->transform()->position(), first);
  EXPECT_EQ(offChild->transform()->position(), onChild->transform()->position());
  EXPECT_EQ(offChild->transform()->forward(), onChild->transform()->forward());
}

TEST_F(RigAim, AWriteToAnOffCameraLandsAfterItsAim) {
  CountingRig* on = rig("On", true, true);
  CountingRig* off = rig("Off", false, true);
  step(3, kDt);
  // Reading the position of a turn-only rig's camera needs no aim.
  EXPECT_EQ(off->transform()->position(), on->transform()->position());
  EXPECT_EQ(off->aims, 0);
  // A write keeps what the aim left in the other parts of the pose.
  on->transform()->setLocalPosition({7, 7, 7});
  off->transform()->setLocalPosition({7, 7, 7});
  EXPECT_EQ(off->aims, 1);
  EXPECT_EQ(off->transform()->rotation(), on->transform()->rotation());
  // A write of the part the aim writes wins over it.
  step(1, kDt);
  on->transform()->setLocalEulerAngles({0, 90, 0});
  off->transform()->setLocalEulerAngles({0, 90, 0});
  EXPECT_EQ(off->transform()->localRotation(), on->transform()->localRotation());
  EXPECT_EQ(off->aims, 2);
}

TEST_F(RigAim, ARigThatStopsLeavesItsLastAimInPlace) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "object deactivated" : "rig disabled");
    CountingRig* on = rig("On", true);
    CountingRig* off = rig("Off", false);
    step(4, kDt);
    if (deactivate) {
      on->object()->setActive(false);
      off->object()->setActive(false);
    } else {
      on->setEnabled(false);
      off->setEnabled(false);
    }
    const int aims = off->aims;
    step(10, kDt);  // the plane flies on
    EXPECT_EQ(off->transform()->position(), on->transform()->position());
    EXPECT_EQ(off->transform()->rotation(), on->transform()->rotation());
    EXPECT_EQ(off->aims, aims);
    eng().destroy(on->object());
    eng().destroy(off->object());
    step(1, kDt);
  }
}

TEST_F(RigAim, ACameraTurnedOnIsAimedEveryFrameAgain) {
  CountingRig* off = rig("Off", false);
  step(5, kDt);
  off->getComponent<Camera>()->setEnabled(true);
  const Vec3 pending = off->transform()->position();  // the aim left by the last frame
  EXPECT_EQ(off->aims, 1);
  step(3, kDt);
  EXPECT_EQ(off->aims, 4);
  EXPECT_NE(off->transform()->position(), pending);
  EXPECT_LT(aimError(*off->transform(), plane->transform()->position()), 0.05f);
}

TEST_F(RigAim, ARigWithoutACameraAlwaysAims) {
  Object* o = make("Follower");
  auto* counted = o->addComponent<CountingRig>();
  counted->target = plane->transform();
  step(6, kDt);
  EXPECT_EQ(counted->aims, 6);
}

}  // namespace
}  // namespace aero::test

using aero::test::CountingRig;
AERO_REGISTER(CountingRig, Behaviour) {}
