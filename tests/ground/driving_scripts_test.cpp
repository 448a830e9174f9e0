// The driving levels' scripted pieces: the first of two parking points, the vehicle swap
// behind a fade, the opening cut-scene, the crate that steadies the vehicle and the sliding
// probe, on real trigger volumes and bodies.

#include <string>

#include "ground/boat_trigger.h"
#include "ground/chk_collider.h"
#include "ground/cut_scene.h"
#include "ground/parking_two_points.h"
#include "ground/player_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Finds objects by slash-separated path afresh on each call, so a test sees at once when a script
// has removed or swapped one.
class DrivingScripts : public EngineTest {
 protected:
  static constexpr double kFrame = 0.02;

  void SetUp() override {
    EngineTest::SetUp();
    setTagList({"Untagged", "Player", "Rbox", "Arrow", "Other"});
  }
  // Null for an unknown path and for a root whose destruction is requested, so a removed object
  // counts as gone even while it is still in the scene's list.
  Object* root(const std::string& path) const {
    const auto slash = path.find('/');
    for (auto& r : Engine::get().activeScene().roots()) {
      if (r->name() != path.substr(0, slash) || r->destroyRequested()) continue;
      return slash == std::string::npos ? r.get() : r->findChild(path.substr(slash + 1));
    }
    return nullptr;
  }
  // A missing or removed root reads as not shown, so a false result alone does not tell hidden
  // from gone. This is the object's own flag and ignores inactive parents.
  bool shown(const std::string& path) const {
    Object* o = root(path);
    return o && o->activeSelf();
  }
  // Frames of kFrame until `s` seconds of game time have passed since `now`.
  void until(double& now, double s) {
    // Adding 0.5 rounds to the nearest frame, where a bare cast could lose one when the division
    // lands just under a whole number. From 0 to 1.9 is 95 frames, from 1.9 to 2.1 another 10.
    const int n = static_cast<int>((s - now) / kFrame + 0.5);
    step(n, kFrame);
    now += n * kFrame;
  }
  // Moves `who` to `to` over a few frames, so that it enters what stands there.
  void glide(Object* who, const Vec3& to, int steps = 5) {
    const Vec3 from = who->transform()->position();
    for (int i = 1; i <= steps; ++i) {
      // Interpolated from the start instead of added up, so the last step, with a factor of 1,
      // reaches the target without accumulated error.
      who->transform()->setPosition(from + (to - from) * (static_cast<float>(i) / steps));
      step(1, kFrame);
    }
  }
  int constraints(const std::string& body) const { return root(body)->getComponent<Rigidbody>()->constraints(); }
};

// The car: a body without gravity whose collider sits on a child tagged `tag`.
std::string car(const std::string& name, const std::string& tag, const std::string& at, bool active = true) {
  // The position goes in as raw JSON text, such as [0, 0, 10]. The tag and collider sit on the
  // child and the Rigidbody on the parent, so a script that meets the collider must go up to the
  // parent to freeze the body.
  return R"({"name": ")" + name + R"(", "position": )" + at + (active ? "" : R"(, "active": false)") +
         R"(, "components": [{"class": "Rigidbody", "useGravity": false}], "children": [
           {"name": "Body", "tag": ")" + tag + R"(", "components": [{"class": "BoxCollider", "size": [2, 1, 4]}]}]})";
}

TEST_F(DrivingScripts, TheFirstParkingPointHoldsTheCarTwoSecondsThenShowsTheSecond) {
  for (const char* tag : {"Player", "Other"}) {
    SCOPED_TRACE(tag);
    eng().reset();
    setTagList({"Untagged", "Player", "Rbox", "Arrow", "Other"});
    loadScene(R"({"objects": [
      {"name": "Point1", "position": [0, 0, 10], "components": [
        {"class": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
        {"class": "Parking2Points_Mode", "NPI": "Hold", "parking1": "Point1", "parking2": "Point2",
         "Finish1stArrow": "Arrow"}]},
      {"name": "Hold", "active": false}, {"name": "Point2", "active": false}, {"name": "Arrow"},
      )" + car("Car", tag, "[0, 0, 0]") + "]}");
    step(1, kFrame);
    // At two units a frame, the front of the 4-long box passes the trigger's near face at z 8 once
    // the car is beyond z 6, so the hold begins slightly before the glide ends. The checks at 1.9
    // and 2.1 s leave room for that.
    glide(root("Car"), Vec3(0, 0, 10));
    const bool player = std::string(tag) == "Player";
    EXPECT_EQ(shown("Hold"), player);
    EXPECT_EQ(constraints("Car"), player ? Rigidbody::kFreezeAll : 0) << "the body above the collider";
    double now = 0;
    until(now, 1.9);
    EXPECT_EQ(shown("Hold"), player);
    EXPECT_NE(root("Point1"), nullptr);
    until(now, 2.1);
    EXPECT_EQ(constraints("Car"), 0);
    EXPECT_EQ(root("Point1") == nullptr, player) << "the first point is removed";
    EXPECT_FALSE(shown("Hold"));
    EXPECT_EQ(shown("Point2"), player);
    EXPECT_EQ(shown("Arrow"), !player);
    EXPECT_TRUE(loggedErrors().empty());
  }
}

TEST_F(DrivingScripts, TheSwapTradesTheCarForTheSecondBehindTheFadeAndRemovesItself) {
  loadScene(R"({"objects": [
    {"name": "Swap", "position": [0, 0, 10], "components": [
      {"class": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
      {"class": "BoattriggerLvl_2", "fadeScreen": "Fade", "car2": "Car2", "hurdlesoff": "Hurdles"}]},
    {"name": "Fade", "active": false}, {"name": "Hurdles"},
    )" + car("Car", "Player", "[0, 0, 0]") + ", " + car("Car2", "Player", "[30, 0, 0]", false) + "]}");
  step(1, kFrame);
  glide(root("Car"), Vec3(0, 0, 10));
  EXPECT_TRUE(shown("Fade"));
  EXPECT_EQ(constraints("Car"), Rigidbody::kFreezeAll);
  const struct {
    double at;
    bool fade, body, car2, hurdles, swap;
  } timeline[] = {{0.9, true, true, false, true, true},
                  {1.1, true, false, true, false, true},
                  {3.5, true, false, true, false, true},
                  {3.7, false, false, true, false, false}};
  // The rows bracket two moments: between 0.9 and 1.1 s the body and the hurdles give way to the
  // second car, and between 3.5 and 3.7 s the fade and the trigger go. Time counts from the end of
  // the glide.
  double now = 0;
  for (const auto& t : timeline) {
    SCOPED_TRACE(t.at);
    until(now, t.at);
    EXPECT_EQ(shown("Fade"), t.fade);
    // The entering collider's object is the one swapped out.
    EXPECT_EQ(shown("Car/Body"), t.body);
    EXPECT_TRUE(shown("Car"));
    EXPECT_EQ(shown("Car2"), t.car2);
    EXPECT_EQ(shown("Hurdles"), t.hurdles);
    EXPECT_EQ(root("Swap") != nullptr, t.swap);
  }
}

TEST_F(DrivingScripts, TheCutSceneKeyChoosesTheOpening) {
  const std::string scene = R"({"objects": [
    {"name": "Cut", "components": [{"class": "Cut_Scene", "EnvScene": "Set", "GameMange": "Game", "Env": "Env",
      "BlackScreen": "Black", "Cam1": "Set/Cam1", "Cam2": "Set/Cam2", "_drivecam": "Drive", "_DriveCanvas": "Controls"}]},
    {"name": "Set", "children": [
      {"name": "Cam1", "components": [{"class": "Camera", "enabled": true}]},
      {"name": "Cam2", "components": [{"class": "Camera", "enabled": false}]}]},
    {"name": "Game", "active": false}, {"name": "Env", "active": false}, {"name": "Black", "active": false},
    {"name": "Drive", "components": [{"class": "Camera", "enabled": false}]},
    {"name": "Controls", "components": [{"class": "Canvas", "enabled": false}]}]})";
  // Reads the component's own switch, not whether its object is active. The path must still
  // resolve, so the checks on the set's cameras rely on the set being deactivated and not
  // destroyed.
  auto camOn = [&](const std::string& p) { return root(p)->getComponent<Camera>()->enabled(); };
  auto canvasOn = [&] { return root("Controls")->getComponent<Canvas>()->enabled(); };
  // Without a stored 1 the level starts on the drive camera at once.
  for (int stored : {0, 2, 3}) {
    SCOPED_TRACE(stored);
    eng().reset();
    Prefs::global().setInt("CutScene", stored);
    loadScene(scene);
    step(1, kFrame);
    EXPECT_TRUE(camOn("Drive"));
    EXPECT_TRUE(canvasOn());
    EXPECT_FALSE(shown("Set"));
    EXPECT_TRUE(shown("Game"));
    EXPECT_FALSE(shown("Env"));
    EXPECT_EQ(Prefs::global().getInt("CutScene"), stored);
  }
  // A stored 1 plays it, once: the first shot for 4 s, then the second camera for a frame, the
  // black screen while the set goes, and the drive camera.
  eng().reset();
  Prefs::global().setInt("CutScene", 1);
  loadScene(scene);
  step(1, kFrame);
  // The key has moved on by the first frame, long before the scene ends, so loading the level
  // again would take the direct start checked for 2 above.
  EXPECT_EQ(Prefs::global().getInt("CutScene"), 2);
  EXPECT_TRUE(shown("Env"));
  EXPECT_TRUE(shown("Set"));
  EXPECT_FALSE(shown("Game"));
  EXPECT_FALSE(camOn("Drive"));
  double now = 0;
  until(now, 3.9);
  EXPECT_TRUE(camOn("Set/Cam1"));
  EXPECT_FALSE(shown("Game"));
  // The frame (after 3.9 s) in which each change is first seen.
  int cam2 = -1, controls = -1, black = -1, setGone = -1, drive = -1, blackGone = -1;
  // Keeps the first frame in which the condition held. A change that is not seen stays at -1 and
  // makes the checks below fail.
  auto mark = [](int& at, bool now, int frame) {
    if (at < 0 && now) at = frame;
  };
  for (int f = 0; f < 30; ++f) {
    step(1, kFrame);
    mark(cam2, camOn("Set/Cam2") && !camOn("Set/Cam1"), f);
    mark(controls, canvasOn() && shown("Game"), f);
    mark(black, shown("Black"), f);
    mark(setGone, !shown("Set"), f);
    mark(drive, camOn("Drive") && !camOn("Set/Cam2"), f);
    // The black screen starts inactive, so its absence counts only after it has been seen;
    // otherwise frame 0 would be marked.
    mark(blackGone, black >= 0 && !shown("Black"), f);
  }
  EXPECT_GT(cam2, 0);
  // Frame f ends at 3.92 + 0.02 f seconds, which puts 4 s near f = 4; the bounds leave a few
  // frames on either side.
  EXPECT_LT(cam2, 10) << "four seconds after the start";
  // Counted from the camera change, so the order is checked to the frame wherever the four seconds
  // ended: controls and black screen, then the set, then the drive camera as the black goes.
  EXPECT_EQ(controls, cam2 + 1);
  EXPECT_EQ(black, cam2 + 1);
  EXPECT_EQ(setGone, cam2 + 2);
  EXPECT_EQ(drive, cam2 + 3);
  EXPECT_EQ(blackGone, cam2 + 3);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(DrivingScripts, KnockingACrateAsideSteadiesTheCarForAMoment) {
  for (const char* tag : {"Rbox", "Other"}) {
    SCOPED_TRACE(tag);
    eng().reset();
    setTagList({"Untagged", "Player", "Rbox", "Arrow", "Other"});
    loadScene(R"({"objects": [
      {"name": "Crate", "tag": ")" + std::string(tag) + R"(", "position": [0, 0, 10],
       "components": [{"class": "BoxCollider", "size": [1, 1, 1], "isTrigger": true}]},
      {"name": "Car", "components": [{"class": "Rigidbody", "useGravity": false},
        {"class": "BoxCollider", "size": [2, 1, 4]}, {"class": "playerscript1"}]}]})");
    step(1, kFrame);
    // Steps of 1.8 units put the car's front at 9.2 after the fourth and at 11 after the fifth,
    // past the crate's near face at 9.5. Contact comes with the last step, so the clock below
    // starts there.
    glide(root("Car"), Vec3(0, 0, 9));
    const bool crate = std::string(tag) == "Rbox";
    EXPECT_EQ(root("Crate") == nullptr, crate);
    EXPECT_EQ(constraints("Car"), crate ? Rigidbody::kFreezeRotation : 0) << "positions stay free";
    double now = 0;
    until(now, 0.26);
    EXPECT_EQ(constraints("Car"), crate ? Rigidbody::kFreezeRotation : 0);
    until(now, 0.34);
    EXPECT_EQ(constraints("Car"), 0);
  }
}

TEST_F(DrivingScripts, TheProbeSlidesHalfAUnitAFrameAlongItsOwnXAxis) {
  const struct {
    double dt;
    int frames;
    float travelled;
  } rates[] = {{1.0 / 60, 60, 30}, {1.0 / 30, 30, 15}};
  // Both runs last one second, yet 60 frames cover 30 units and 30 frames cover 15. A step scaled
  // by the frame time would make the distances equal.
  for (const auto& r : rates) {
    SCOPED_TRACE(r.frames);
    eng().reset();
    loadScene(R"({"objects": [{"name": "Probe", "rotation": [0, 90, 0],
      "components": [{"class": "chk_collider", "trnsfrm": "Back"}]}, {"name": "Back", "position": [5, 0, 5]}]})");
    step(r.frames, r.dt);
    // Its x axis, turned 90 degrees about the vertical, points along world -z.
    const Vec3 at = root("Probe")->transform()->position();
    // The slack is just over one half-unit step, so it does not matter whether the probe already
    // moves in its first frame.
    EXPECT_NEAR(at.z, -r.travelled, 0.51f);
    EXPECT_NEAR(at.x, 0, 1e-3f);
  }
}

TEST_F(DrivingScripts, TheProbeJumpsBackWhenItHitsAnArrow) {
  for (const char* tag : {"Arrow", "Other"}) {
    SCOPED_TRACE(tag);
    eng().reset();
    setTagList({"Untagged", "Player", "Rbox", "Arrow", "Other"});
    loadScene(R"({"objects": [
      {"name": "Probe", "components": [{"class": "Rigidbody", "useGravity": false}, {"class": "BoxCollider"},
        {"class": "chk_collider", "trnsfrm": "Back"}]},
      {"name": "Back", "position": [0, 0, 3]},
      {"name": "Stop", "tag": ")" + std::string(tag) + R"(", "position": [10, 0, 0],
       "components": [{"class": "BoxCollider", "size": [1, 4, 4]}]}]})");
    float furthest = 0;
    bool back = false;
    // Forty frames of half a unit would carry the probe to about x 20, well past the block, whose
    // near face is at 9.5.
    for (int f = 0; f < 40; ++f) {
      step(1, kFrame);
      const Vec3 at = root("Probe")->transform()->position();
      furthest = std::max(furthest, at.x);
      // The slide runs along x, so a z of 3 comes from the jump to Back. The flag is latched
      // because later frames move the probe again.
      back = back || std::abs(at.z - 3) < 1e-3f;
    }
    EXPECT_EQ(back, std::string(tag) == "Arrow");
    if (back) {
      EXPECT_LT(furthest, 12.0f) << "sent back on meeting the arrow";
    }
  }
}

}  // namespace
}  // namespace aero::test
