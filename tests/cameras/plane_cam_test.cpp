// The slow-motion cut to the aircraft camera, through trigger volumes of the 3D physics: who
// sets it off, what it switches, and the time scale it leaves for the level to restore.

#include "cameras/camera_fixture.h"
#include "cameras/plane_cam.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace aero::test {
namespace {

// Holds a trigger volume at the origin, the objects its PlaneCam switches, and a vehicle that
// tests push along x. Tests call build(), then body(), and only then drive_(), which dereferences
// the mover.
class CameraCut : public CameraTest {
 protected:
  Object* volume = nullptr;
  Object* plane = nullptr;
  Camera* planeCamera = nullptr;
  // Stays null when build() is told to leave the drive camera out; cutDone() allows for that.
  Object* drive = nullptr;
  PlaneCam* cut = nullptr;
  Object* mover = nullptr;

  // Sets the state before the cut: plane inactive, its camera disabled, drive camera active. Each
  // of the three must flip for the cut to count as done.
  void build(bool withDriveCamera = true) {
    plane = make("CutPlane");
    plane->setActive(false);
    Object* pc = make("PlaneCameraObj");
    planeCamera = pc->addComponent<Camera>();
    planeCamera->setEnabled(false);
    if (withDriveCamera) {
      // Takes the name from PlaneCam itself, because the component is given no reference to this
      // object.
      drive = make(PlaneCam::kVehicleCameraName);
      drive->addComponent<Camera>();
    }
    volume = make("CutVolume");
    auto* box = volume->addComponent<BoxCollider>();
    // Centred on the origin, the box reaches from -2 to 2 on each axis.
    box->size = {4, 4, 4};
    box->isTrigger = true;
    cut = volume->addComponent<PlaneCam>();
    cut->Plane = plane;
    cut->PlaneCamera = planeCamera;
  }
  // A kinematic body at x = -10 moved along x by code.
  Object* body(const std::string& tag) {
    mover = make("Vehicle");
    // An empty tag means the object keeps the tag it was made with.
    if (!tag.empty()) mover->setTag(tag);
    mover->transform()->setPosition({-10, 0, 0});
    // Kinematic, so the position comes from the test's own moves and not from forces or gravity.
    mover->addComponent<Rigidbody>()->isKinematic = true;
    mover->addComponent<BoxCollider>();
    return mover;
  }
  // Frames of 0.02 s, moving the body 0.25 along x before each.
  void drive_(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Moves along the world's x before the step, so that frame already sees the new position.
      // From -10, 20 frames lead to -5 and 34 to -1.5.
      mover->transform()->translate({0.25f, 0, 0}, false);
      step(1, kDt);
    }
  }
  bool cutDone() const {
    return plane->activeSelf() && planeCamera->enabled() && (!drive || !drive->activeSelf());
  }
};

// Checks all the switches twice, once short of the volume and once inside it, so that a cut made
// too early is caught as well as a missing one.
TEST_F(CameraCut, PlayerEnteringCutsInSlowMotion) {
  build();
  body("Player");
  drive_(20);  // x -5: outside
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_FALSE(planeCamera->enabled());
  EXPECT_TRUE(drive->activeSelf());
  drive_(14);  // x -1.5: inside
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_TRUE(cutDone());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(CameraCut, OnlyAPlayerSetsItOff) {
  // The first three tags must leave all of it untouched, and the last must change all of it; the
  // checks below derive both results from `player`.
  for (const char* tag : {"", "Finish", "MainCamera", "Player"}) {
    SCOPED_TRACE(tag);
    eng().reset();
    build();
    body(tag);
    drive_(40);  // through and out
    const bool player = std::string(tag) == "Player";
    EXPECT_FLOAT_EQ(Time::timeScale(), player ? 0.5f : 1);
    EXPECT_EQ(plane->activeSelf(), player);
    EXPECT_EQ(planeCamera->enabled(), player);
    EXPECT_EQ(drive->activeSelf(), !player);
  }
}

TEST_F(CameraCut, TimeScaleStaysUntilTheLevelRestoresItAndReentryDoesNotCompound) {
  build();
  body("Player");
  drive_(34);
  ASSERT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // Still inside: the level puts normal speed back, and staying does not slow it again.
  Time::setTimeScale(1);
  // The body is still inside, so a cut repeated while it stays there would bring the slow motion
  // back.
  drive_(4);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  drive_(30);  // x 8: out again
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  // Back in a second time: 0.5 again, not half of it.
  drive->setActive(true);
  mover->transform()->setPosition({-10, 0, 0});
  // Two frames at the old starting place let the jump settle; the assertion after them shows that
  // neither leaving nor jumping changed the time scale.
  step(2, kDt);
  ASSERT_FLOAT_EQ(Time::timeScale(), 1);
  drive_(40);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // The drive camera was switched on again by hand, so finding it off proves that the second entry
  // made a full cut and that the component does not work just once.
  EXPECT_FALSE(drive->activeSelf());
}

// A missing drive camera is accepted without a message, unlike a missing Plane or PlaneCamera,
// which the next test expects to be logged.
TEST_F(CameraCut, WithoutADriveCameraTheRestStillHappensQuietly) {
  build(false);
  body("Player");
  drive_(34);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_TRUE(cutDone());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(CameraCut, MissingPlaneAndCameraAreLoggedAndTheCutGoesOn) {
  build();
  cut->Plane = nullptr;
  cut->PlaneCamera = nullptr;
  body("Player");
  drive_(34);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FALSE(drive->activeSelf());
  // Stops here on a wrong count, since the next lines index both messages.
  ASSERT_EQ(loggedErrors().size(), 2u);
  // The space after "Plane" matters: without it the text would also match the PlaneCamera message,
  // and the order of the two would go unchecked.
  EXPECT_NE(loggedErrors()[0].find("CutVolume: PlaneCam.Plane "), std::string::npos);
  EXPECT_NE(loggedErrors()[1].find("CutVolume: PlaneCam.PlaneCamera "), std::string::npos);
}

TEST_F(CameraCut, BuiltFromSceneData) {
  // The literal is split to splice in the name constant. PlaneCamera names an object, yet the
  // field is a Camera, so loading must find the component on it.
  loadScene(std::string(R"({"objects": [
    {"name": "CutPlane", "active": false},
    {"name": "PlaneCameraObj", "components": [{"class": "Camera", "enabled": false}]},
    {"name": ")") + PlaneCam::kVehicleCameraName + R"(", "components": [{"class": "Camera"}]},
    {"name": "CutVolume", "components": [
      {"class": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
      {"class": "PlaneCam", "Plane": "CutPlane", "PlaneCamera": "PlaneCameraObj"}]},
    {"name": "Vehicle", "tag": "Player", "position": [0, 0, -6], "components": [
      {"class": "Rigidbody", "useGravity": false},
      {"class": "BoxCollider"}]}
  ]})");
  Object* vehicle = eng().find("Vehicle");
  ASSERT_NE(vehicle, nullptr);
  // Unlike the kinematic vehicle above, this one is carried by physics: from z -6 at 10 units per
  // second its centre reaches the box face at -2 after 0.4 s, within the 0.6 s stepped.
  vehicle->getComponent<Rigidbody>()->setVelocity({0, 0, 10});
  step(30, kDt);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  // Since find() skips inactive objects, getting the plane back shows that the cut activated it.
  EXPECT_TRUE(eng().find("CutPlane") != nullptr);
  EXPECT_TRUE(eng().find("PlaneCameraObj")->getComponent<Camera>()->enabled());
  EXPECT_EQ(eng().find(PlaneCam::kVehicleCameraName), nullptr);  // inactive: not found
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
