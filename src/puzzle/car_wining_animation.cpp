/*
 * Plays the win effects and moves the vehicle through its transform every frame. Each effect is
 * looked up and played separately, so a missing one does not hold back the others.
 */
#include "puzzle/car_wining_animation.h"

#include "platform/core/engine.h"

void CarWiningAnimation::onEnable() {
  if (aero::AudioSource* horn = need(HornSound, "HornSound")) horn->play();
}

void CarWiningAnimation::start() {
  if (aero::AudioSource* cross = need(CarCrossSound, "CarCrossSound")) cross->play();
  if (aero::ParticleSystem* particles = need(WinParticle, "WinParticle")) particles->play();
  if (aero::AudioSource* win = need(WinSound, "WinSound")) win->play();
}

// At Speed 5, a 0.02 s frame moves the vehicle by -0.1 along its own y axis.
void CarWiningAnimation::update() {
  // Straight on the transform: the body follows before the next physics step.
  transform()->translate(aero::Vec3(0, -static_cast<float>(Speed) * aero::Time::deltaTime(), 0));
}

AERO_REGISTER(CarWiningAnimation, Behaviour) {
  using W = CarWiningAnimation;
  c.field("Speed", &W::Speed)
      .field("HornSound", &W::HornSound)
      .field("CarCrossSound", &W::CarCrossSound)
      .field("WinSound", &W::WinSound)
      .field("WinParticle", &W::WinParticle);
}
