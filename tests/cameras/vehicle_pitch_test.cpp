// The tow-chain chase camera's pitch per level, set when the component is enabled.

#include "cameras/camera_changed.h"
#include "cameras/camera_fixture.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/vehicle/vehicle.h"

namespace aero::test {
namespace {

// load() fills both pointers, which are null before it. A test writes its preferences first,
// because the pitch is chosen while the loaded components are being enabled.
class VehiclePitch : public CameraTest {
 protected:
  // A truck, its chase camera and the pitch setter, from scene data.
  void load() {
    loadScene(R"({"objects": [
      {"name": "Truck", "position": [0, 0, 0]},
      {"name": "ChaseCam", "components": [{"class": "VehicleCamera", "target": "Truck"}]},
      {"name": "CamSetup", "components": [{"class": "CameraChanged", "_CamAngle": "ChaseCam"}]}
    ]})");
    chase = eng().find("ChaseCam")->getComponent<VehicleCamera>();
    setter = eng().find("CamSetup")->getComponent<CameraChanged>();
  }
  VehicleCamera* chase = nullptr;
  CameraChanged* setter = nullptr;
};

TEST_F(VehiclePitch, PitchForEveryTowChainLevel) {
  struct Case {
    int level;  // -1: key never written
    float pitch;
  };
  // Levels 9 and 13 have a pitch of their own, 38 and 20. Their neighbours 8, 10, 12 and 14 give
  // 30, and so do -9 and 113, so a match on the sign-less value or the last digits would fail.
  const Case cases[] = {{-1, 30}, {0, 30},  {1, 30},  {8, 30},  {9, 38},  {10, 30},
                        {12, 30}, {13, 20}, {14, 30}, {15, 30}, {-9, 30}, {113, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    eng().reset();
    Prefs::global().reset();
    // For -1 the key stays unwritten and the component gets its default, while pitchForLevel below
    // receives -1 itself; both must come to 30.
    if (c.level != -1) Prefs::global().setInt("TC_NewLevels", c.level);
    load();
    ASSERT_NE(chase, nullptr);
    EXPECT_FLOAT_EQ(chase->pitch, c.pitch);
    EXPECT_FLOAT_EQ(CameraChanged::pitchForLevel(c.level), c.pitch);
    // The chase camera then looks down by that much.
    step(1, kDt);
    EXPECT_NEAR(chase->transform()->eulerAngles().x, c.pitch, 1e-3f);
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(VehiclePitch, ReadOnEnableOnly) {
  Prefs::global().setInt("TC_NewLevels", 9);
  load();
  EXPECT_FLOAT_EQ(chase->pitch, 38);
  Prefs::global().setInt("TC_NewLevels", 13);
  step(3, kDt);
  EXPECT_FLOAT_EQ(chase->pitch, 38);
  // Switching off and on enables the component again, so level 13 is read now and 38 gives way to
  // 20.
  setter->setEnabled(false);
  setter->setEnabled(true);
  EXPECT_FLOAT_EQ(chase->pitch, 20);
}

TEST_F(VehiclePitch, MissingChaseCameraIsLogged) {
  Object* o = make("CamSetup");
  // _CamAngle stays unset here, and exactly one error must name the object and the field.
  o->addComponent<CameraChanged>();
  step(1, kDt);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("CamSetup: CameraChanged._CamAngle "), std::string::npos);
}

}  // namespace
}  // namespace aero::test
