#pragma once
// A lightning slab on the course: the first time the aircraft touches it, it flashes white,
// lights its lamp for two seconds and plays one of the five thunder claps under "LightSounds".

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/light.h"

class LightingSlab : public aero::Behaviour {
 public:
  void start() override;
  void onTriggerEnter(aero::Collider& other) override;
  // Drops the pending "DisableLight", as the storm scripts drop theirs.
  void onDisable() override;

  // ---- run by name (scheduled calls) ------------------------------------------------------
  void DisableLight();  // the lamp off again

 private:
  aero::Ref<aero::Object> lightSounds;  // "LightSounds", with at least five sound children
  aero::Ref<aero::Light> lamp_;         // the light of the first child, once lit
};
