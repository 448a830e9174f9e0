// The crash detector on the aircraft: the first ground or water contact fails the level,
// writes "Failed", stages the crash once, and every later contact is ignored.
#include "flight/collision_detect.h"
#include "flight/game_manager.h"
#include "flight_triggers/fixture.h"
#include "platform/prefs/prefs.h"

namespace aero::test {
namespace {

class Crash : public FlightFixture {
 protected:
  struct Aircraft {
    Rigidbody* body;
    collisionDetect* detector;
    Object* shadow;
    MessageLog* messages;
    FollowStandIn* follow;
    Object* helper;
  };

  // The aircraft flies at 5 m/s down the y axis from y = 3 (gravity off); the ground and the
  // water lie side by side below it. Effects are inactive templates.
  void SetUp() override {
    FlightFixture::SetUp();
    world();
  }

  void world() {
    soundManager();
    ground = box("Ground", Vec3(0, -1, 0), Vec3(10, 1, 10), false, "Environment");
    water = box("Sea", Vec3(20, -1, 0), Vec3(10, 1, 10), false, "Water");
    explosion = make("Explosion");
    explosion->setActive(false);
    splash = make("Splash");
    splash->setActive(false);
  }

  Aircraft aircraft(const Vec3& at, bool withHelper = true) {
    Aircraft a;
    a.body = body("Aircraft", "Player", at, /*kinematic=*/false);
    Object* o = a.body->object();
    o->transform()->setEulerAngles(Vec3(0, 90, 0));
    a.shadow = make("Shadow", o);
    a.messages = make("Cockpit", o)->addComponent<MessageLog>();
    a.follow = make("FollowCam")->addComponent<FollowStandIn>();
    a.helper = nullptr;
    if (withHelper) {
      a.helper = make("CameraHelper");
      a.helper->addComponent<BoxCollider>()->isTrigger = true;
      a.helper->addComponent<BoxCollider>()->isTrigger = true;
      a.helper->addComponent<CapsuleCollider>()->isTrigger = true;
      a.helper->transform()->setPosition(Vec3(0, 50, 0));
    }
    a.detector = o->addComponent<collisionDetect>();
    a.detector->planeObj = o;
    a.detector->plane_Shadow = a.shadow;
    a.detector->explosionPrefab = explosion;
    a.detector->waterImpact = splash;
    a.detector->sF = a.follow;
    a.detector->cameraHelper = a.helper;
    return a;
  }

  // Holds the aircraft in the air until its rigid body has been taken (1.1 s), then lets it
  // fall onto whatever lies below.
  void flyDown(Aircraft& a, double after = 1.2) {
    seconds(after);
    a.body->setVelocity(Vec3(0, -5, 0));
  }

  Object* ground;
  Object* water;
  Object* explosion;
  Object* splash;
};

TEST_F(Crash, GroundContactFailsTheLevelAndStagesTheCrashOnce) {
  collisionDetect::isWaterDetected = true;  // the previous level's water crash
  Aircraft a = aircraft(Vec3(0, 1.2f, 0));
  flyDown(a);
  EXPECT_FALSE(Game_Manager::isFailed);
  for (int i = 0; i < 50 && !Game_Manager::isFailed; ++i) frames(1);
  ASSERT_TRUE(Game_Manager::isFailed);

  EXPECT_EQ(Prefs::global().getInt("Failed"), 1);
  EXPECT_TRUE(collisionDetect::environment_collision);
  EXPECT_FALSE(collisionDetect::isWaterDetected);
  EXPECT_TRUE(a.body->useGravity);
  EXPECT_FALSE(a.follow->enabled());
  EXPECT_FALSE(a.shadow->activeSelf());
  EXPECT_EQ(a.messages->count("planecontroller_destroy"), 1);
  EXPECT_EQ(oneShots("explosionSound"), 1);
  ASSERT_EQ(roots("Explosion").size(), 2u);  // the template and one effect
  Object* effect = roots("Explosion")[1];
  EXPECT_NEAR(glm::distance(effect->transform()->position(),
                            a.body->transform()->position() + Vec3(0, 0.1f, 0)), 0, 0.2f);
  EXPECT_NEAR(math::eulerAngles(effect->transform()->rotation()).y, 90, 1e-3);
  EXPECT_EQ(roots("Splash").size(), 1u);
  // The crash force, 3000 N on 1 kg along world z over one step, against the ground's grip.
  frames(1);
  EXPECT_GT(a.body->velocity().z, 20);

  // Frozen 0.6 s after the contact.
  seconds(0.5);
  EXPECT_NE(a.body->constraints(), Rigidbody::kFreezeAll);
  seconds(0.2);
  EXPECT_EQ(a.body->constraints(), Rigidbody::kFreezeAll);
}

TEST_F(Crash, WaterAfterTheGroundIsIgnored) {
  Aircraft a = aircraft(Vec3(0, 1.2f, 0));
  flyDown(a);
  seconds(0.3);
  ASSERT_TRUE(collisionDetect::environment_collision);
  // Dragged across onto the sea while still falling.
  a.body->clearConstraints();
  a.body->setPosition(Vec3(20, 1.2f, 0));
  a.body->setVelocity(Vec3(0, -5, 0));
  seconds(0.5);
  EXPECT_FALSE(collisionDetect::isWaterDetected);
  EXPECT_EQ(roots("Splash").size(), 1u);
  EXPECT_EQ(roots("Explosion").size(), 2u);
  EXPECT_EQ(a.messages->count("planecontroller_destroy"), 1);
}

TEST_F(Crash, WaterContactSinksTheAircraft) {
  Aircraft a = aircraft(Vec3(20, 1.2f, 0));
  flyDown(a);
  seconds(0.3);
  ASSERT_TRUE(Game_Manager::isFailed);
  EXPECT_TRUE(collisionDetect::isWaterDetected);
  EXPECT_FALSE(collisionDetect::environment_collision);
  EXPECT_EQ(Prefs::global().getInt("Failed"), 1);
  EXPECT_TRUE(a.body->useGravity);
  for (auto* c : a.helper->getComponents<Collider>()) EXPECT_FALSE(c->enabled());
  EXPECT_FALSE(a.follow->enabled());
  EXPECT_FALSE(a.shadow->activeSelf());
  EXPECT_EQ(a.messages->count("planecontroller_destroy"), 1);
  ASSERT_EQ(roots("Splash").size(), 2u);
  EXPECT_NEAR(roots("Splash")[1]->transform()->position().y,
              a.body->transform()->position().y + 0.3f, 0.3f);
  EXPECT_EQ(roots("Explosion").size(), 1u);
  EXPECT_EQ(oneShots("explosionSound"), 0);
  // Never frozen: it goes on sinking.
  seconds(1);
  EXPECT_EQ(a.body->constraints(), 0);
  EXPECT_GT(a.body->velocity().z, 20);  // 5000 N along world z
}

TEST_F(Crash, WaterCrashWithoutCameraHelperLeavesTheFollowCamera) {
  Aircraft a = aircraft(Vec3(20, 1.2f, 0), /*withHelper=*/false);
  flyDown(a);
  seconds(0.3);
  ASSERT_TRUE(collisionDetect::isWaterDetected);
  EXPECT_TRUE(a.follow->enabled());
  EXPECT_TRUE(loggedErrors().empty());
}

// In the first 1.1 s the rigid body has not been taken: the crash happens without gravity
// or force, but is otherwise complete.
TEST_F(Crash, EarlyCrashesSkipOnlyWhatNeedsTheBody) {
  struct Early {
    float x;
    const char* effect;
    bool water;
  };
  for (const Early& e : {Early{0, "Explosion", false}, Early{20, "Splash", true}}) {
    SCOPED_TRACE(e.effect);
    eng().reset();
    world();
    Aircraft a = aircraft(Vec3(e.x, 1.2f, 0));
    a.body->setVelocity(Vec3(0, -5, 0));
    seconds(0.3);
    ASSERT_TRUE(Game_Manager::isFailed);
    EXPECT_EQ(collisionDetect::isWaterDetected, e.water);
    EXPECT_FALSE(a.body->useGravity);
    EXPECT_NEAR(a.body->velocity().z, 0, 1e-3);
    EXPECT_EQ(roots(e.effect).size(), 2u);
    EXPECT_FALSE(a.shadow->activeSelf());
    EXPECT_EQ(a.messages->count("planecontroller_destroy"), 1);
    EXPECT_TRUE(loggedErrors().empty());
  }
}

TEST_F(Crash, OtherSolidsAreNotACrash) {
  box("Hangar", Vec3(0, -1, 0), Vec3(10, 1, 10));
  ground->setActive(false);
  Aircraft a = aircraft(Vec3(0, 1.2f, 0));
  flyDown(a);
  seconds(0.5);
  EXPECT_FALSE(Game_Manager::isFailed);
  EXPECT_FALSE(Prefs::global().hasKey("Failed"));
  // The ground still counts afterwards.
  eng().find("Hangar")->setActive(false);
  ground->setActive(true);
  a.body->setPosition(Vec3(0, 1.2f, 0));
  a.body->setVelocity(Vec3(0, -5, 0));
  seconds(0.5);
  EXPECT_TRUE(collisionDetect::environment_collision);
}

// A later level sees the last crash's water flag; the environment flag starts clear.
TEST_F(Crash, WaterFlagOutlivesTheLevel) {
  Aircraft a = aircraft(Vec3(20, 1.2f, 0));
  flyDown(a);
  seconds(0.3);
  ASSERT_TRUE(collisionDetect::isWaterDetected);

  collisionDetect::environment_collision = true;
  loadScene(R"({"objects": [
    {"name": "Aircraft", "tag": "Player", "components": [
      {"class": "Rigidbody", "useGravity": false},
      {"class": "BoxCollider"},
      {"class": "collisionDetect", "planeObj": "Aircraft"}]}]})",
            "NextLevel");
  Game_Manager::isFailed = false;
  frames(2);
  EXPECT_FALSE(collisionDetect::environment_collision);
  EXPECT_TRUE(collisionDetect::isWaterDetected);
  Game_Manager::isFailed = true;  // the boundary alarm, say
  frames(2);
  EXPECT_TRUE(collisionDetect::isWaterDetected);
}

}  // namespace
}  // namespace aero::test
