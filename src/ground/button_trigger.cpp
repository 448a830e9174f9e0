/*
 * Runs a firefighting mission's scripted steps: an intro camera, a slowed objective panel, play,
 * and later the water drop. start, Startplz and PressOkBtn form a chain of calls scheduled by
 * name, the trigger volume only shows or hides Button, and PerformWork starts the drop, which
 * Waitplz ends in scenes with a wait. The steps also change the global time scale, which stretches
 * the scheduled waits in real time.
 */
#include "ground/button_trigger.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/scene/scene_manager.h"
#include "state/trigger_support.h"

namespace {
// Seconds of game time.
constexpr double kIntro = 4;
constexpr double kPanel = 0.03;  // three seconds of real time at the panel's time scale
constexpr float kPanelTimeScale = 0.01f;
// At this scale the default 2.8 s drop lasts about 4.7 s of real time.
constexpr float kDropTimeScale = 0.6f;

// How long the water falls before the fire is out, by scene; the scene whose water stays
// (the drop is detached and keeps falling where it was let go) has no wait.
struct DropRow {
  const char* scene;
  double wait;  // < 0: the water is detached and the fire stays
};
const DropRow kDrops[] = {
    {"Level2_Rescue", -1},
    {"Rescue_Level7New3", 2.6},
};
constexpr double kDefaultDrop = 2.8;

// Names must match exactly; a renamed scene silently falls back to the default wait, which puts
// the fire out.
double dropWait(const std::string& scene) {
  for (const DropRow& row : kDrops)
    if (scene == row.scene) return row.wait;
  return kDefaultDrop;
}
}  // namespace

void ButtonTriggerBase::start() {
  flight::setActive(startCAm, true, *this, "startCAm");
  invoke("Startplz", kIntro);
}

void ButtonTriggerBase::Startplz() {
  flight::setActive(ObjectivePannal, true, *this, "ObjectivePannal");
  aero::Time::setTimeScale(kPanelTimeScale);
  invoke("PressOkBtn", kPanel);
}

// Undoes Startplz. Without the return to scale 1 play would go on at a hundredth of normal speed.
void ButtonTriggerBase::PressOkBtn() {
  flight::setActive(startCAm, false, *this, "startCAm");
  flight::setActive(ObjectivePannal, false, *this, "ObjectivePannal");
  flight::setActive(gameplay, true, *this, "gameplay");
  aero::Time::setTimeScale(1);
  if (aero::AudioSource* sound = need(AirplanSound, "AirplanSound")) sound->play();
}

void ButtonTriggerBase::update() {
  // Forces gameplay off on every frame of the intro, whatever else turns it on. PressOkBtn must
  // therefore switch the camera off along with enabling gameplay, or the next frame would undo it.
  if (startCAm && startCAm->activeSelf()) flight::setActive(gameplay, false, *this, "gameplay");
}

void ButtonTriggerBase::onTriggerEnter(aero::Collider& other) {
  if (flight::ownerTagged(other, "Player")) flight::setActive(Button, true, *this, "Button");
}

void ButtonTriggerBase::onTriggerExit(aero::Collider& other) {
  if (flight::ownerTagged(other, "Player")) flight::setActive(Button, false, *this, "Button");
}

void ButtonTriggerBase::PerformWork() {
  flight::setActive(CompCam, true, *this, "CompCam");
  flight::setActive(Water_Supply, true, *this, "Water_Supply");
  flight::setActive(Checkpoint, true, *this, "Checkpoint");
  flight::setActive(gameplay, false, *this, "gameplay");
  aero::Time::setTimeScale(kDropTimeScale);
  const double wait = dropWait(aero::scenes().activeName());
  if (wait < 0) {
    if (aero::Object* water = need(Water_Supply, "Water_Supply")) water->setParent(nullptr, true);
    // Returning before the invoke means Waitplz is not scheduled, so the fire and the detached
    // water both stay active.
    return;
  }
  invoke("Waitplz", wait);
}

void ButtonTriggerBase::Waitplz() {
  flight::setActive(Fire, false, *this, "Fire");
  flight::setActive(Water_Supply, false, *this, "Water_Supply");
}

namespace {
// Registers the shared members for a class T derived from ButtonTriggerBase. &B::Button is a
// pointer to a member of the base, so each one is cast to a member of T to match the class being
// registered.
template <class T>
void triggerFields(aero::ClassBuilder<T>& c) {
  using B = ButtonTriggerBase;
  c.field("Button", static_cast<aero::Ref<aero::Object> T::*>(&B::Button))
      .field("Water_Supply", static_cast<aero::Ref<aero::Object> T::*>(&B::Water_Supply))
      .field("Checkpoint", static_cast<aero::Ref<aero::Object> T::*>(&B::Checkpoint))
      .field("gameplay", static_cast<aero::Ref<aero::Object> T::*>(&B::gameplay))
      .field("CompCam", static_cast<aero::Ref<aero::Object> T::*>(&B::CompCam))
      .field("Fire", static_cast<aero::Ref<aero::Object> T::*>(&B::Fire))
      .field("startCAm", static_cast<aero::Ref<aero::Object> T::*>(&B::startCAm))
      .field("ObjectivePannal", static_cast<aero::Ref<aero::Object> T::*>(&B::ObjectivePannal))
      .field("AirplanSound", static_cast<aero::Ref<aero::AudioSource> T::*>(&B::AirplanSound));
  c.method("PerformWork", static_cast<void (T::*)()>(&B::PerformWork))
      .method("Startplz", static_cast<void (T::*)()>(&B::Startplz))
      .method("PressOkBtn", static_cast<void (T::*)()>(&B::PressOkBtn))
      .method("Waitplz", static_cast<void (T::*)()>(&B::Waitplz));
}
}  // namespace

// Both classes expose the same names through triggerFields; a field added there reaches both.
AERO_REGISTER(ButtonTrigger, Behaviour) { triggerFields(c); }
AERO_REGISTER(ButtonTrigger_Lvl1, Behaviour) { triggerFields(c); }
