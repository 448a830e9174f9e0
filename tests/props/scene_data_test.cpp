// Scene data reaches every prop by its class and field names, with the defaults a new
// component has; the names called by name are registered methods.

#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "props/fixture.h"
#include "props/lock_rot.h"
#include "props/object_on.h"
#include "props/rotator.h"
#include "props/translate.h"
#include "support/registered.h"

namespace aero::test {
namespace {

// Checks the props from the data side: first the registered names that scene data relies on, then
// a loaded scene whose values and references are read back from the live components, and last one
// frame that shows which of them turn their object.
class PropsSceneData : public PropsTest {};

TEST_F(PropsSceneData, EveryClassRegistersItsFieldsAndCalledNames) {
  // A row holds the class name, its field names and its methods called by name. The spellings are
  // the ones scene data uses, so renaming a field or class in the code means changing both its row
  // and the scenes.
  const RegisteredBehaviour rows[] = {
      {"Rotate1", {}, {}}, {"Rotate2", {}, {}}, {"Rotate3", {}, {}}, {"Rotate4", {}, {}},
      {"Rotate5", {}, {}}, {"Rotate6", {}, {}}, {"Rotate7", {}, {}}, {"Rotate8", {}, {}},
      {"Rotator", {"ForwardX", "ForwardY", "ForwardZ", "ReverseX", "ReverseY", "ReverseZ", "speed"}, {}},
      {"Translate",
       {"RotationSpeedX", "RotationSpeedY", "RotationSpeedZ", "TranslationSpeedX",
        "TranslationSpeedY", "TranslationSpeedZ"},
       {}},
      {"MovingTextures", {"speed"}, {}},
      {"MovingTextures_2", {"speed"}, {}},
      {"blink", {}, {"blinking"}},
      {"disable_this", {}, {}},
      {"destroyThis", {}, {"destroyMe"}},
      {"ObjectOn_", {"pointLight"}, {"ObjectOff"}},
      {"PlanOn", {"Plan"}, {}},
      {"Particles_triggers", {"canon1", "canon2"}, {}},
      {"CompleteEffects", {"Particles"}, {}},
      {"BarrierTrigger", {"AnimCubes"}, {}},
      {"lockRot", {"av", "bv", "cv"}, {}},
  };
  for (const RegisteredBehaviour& r : rows) expectRegistered(r);
}

TEST_F(PropsSceneData, ASceneSetsTheirFieldsAndReferences) {
  // References are written as object names: Gate points at Lamp, Plan and Cubes. Water has a
  // MeshRenderer because MovingTextures logs an error without one, and the log is expected to stay
  // empty.
  loadScene(R"({"objects": [
    {"name": "Lamp", "components": [{"class": "Light", "type": "Point", "enabled": false}]},
    {"name": "Cubes", "components": [{"class": "Animator", "enabled": false}]},
    {"name": "Plan", "active": false},
    {"name": "Turner", "components": [
      {"class": "Rotator", "speed": 12, "ForwardY": true, "ReverseZ": true},
      {"class": "Translate", "RotationSpeedX": 1, "TranslationSpeedZ": 0.5},
      {"class": "lockRot", "av": 1, "bv": 2, "cv": 3}]},
    {"name": "Water", "components": [
      {"class": "MeshRenderer"}, {"class": "MovingTextures", "speed": 0.2}]},
    {"name": "Gate", "components": [
      {"class": "BoxCollider", "isTrigger": true},
      {"class": "ObjectOn_", "pointLight": "Lamp"},
      {"class": "PlanOn", "Plan": "Plan"},
      {"class": "Particles_triggers", "canon1": "Plan", "canon2": "Lamp"},
      {"class": "CompleteEffects", "Particles": "Plan"},
      {"class": "BarrierTrigger", "AnimCubes": "Cubes"}]},
    {"name": "Sign", "components": [
      {"class": "SpriteRenderer"}, {"class": "blink"}, {"class": "Rotate5"},
      {"class": "disable_this"}, {"class": "destroyThis"}]}]})");
  EXPECT_TRUE(loggedErrors().empty());
  Object* turner = eng().find("Turner");
  ASSERT_NE(turner, nullptr);
  auto* rot = turner->getComponent<Rotator>();
  EXPECT_EQ(rot->speed, 12);
  // ForwardX and ReverseX are not in the scene, so they show that an unnamed flag keeps its
  // default of false.
  EXPECT_TRUE(rot->ForwardY && rot->ReverseZ && !rot->ForwardX && !rot->ReverseX);
  EXPECT_EQ(turner->getComponent<Translate>()->TranslationSpeedZ, 0.5f);
  auto* lock = turner->getComponent<lockRot>();
  // Each field gets its own decimal digit, 1 + 20 + 300 = 321; with av and cv swapped it would be
  // 123.
  EXPECT_EQ(lock->av + lock->bv * 10 + lock->cv * 100, 321);
  auto* on = eng().find("Gate")->getComponent<ObjectOn_>();
  // The scene names the object Lamp, but the field must hold that object's Light component.
  EXPECT_EQ(on->pointLight.get(), eng().find("Lamp")->getComponent<Light>());

  // lockRot does nothing: the turner turns by Rotator and Translate alone.
  step(1, 0.1);
  // Rotator turns 12 degrees per second x 0.1 s = 1.2, forward y before reverse z. Translate then
  // adds its 1 degree about x, which is per frame and not scaled by time. The factors stand left
  // to right in the order the own-axis turns are made, and Turner has no rotation in the scene, so
  // nothing comes before them.
  const Quat expected = math::euler(0, 1.2f, 0) * math::euler(0, 0, -1.2f) * math::euler(1, 0, 0);
  EXPECT_LT(degreesBetween(turner->transform()->localRotation(), expected), 1e-2f);
}

}  // namespace
}  // namespace aero::test
