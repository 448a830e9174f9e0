#pragma once
// The player's drive-out, disabled in the scene until the vehicle is touched with a clear
// path: a horn each time it is enabled, the crossing sound, particles and win sound once, then
// the vehicle runs backwards along its own up axis at `Speed` units per second until the win
// zone stops the level. Nothing stops the drive-out itself.

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/render/particle_system.h"

class CarWiningAnimation : public aero::Behaviour {
 public:
  using SoundRef = aero::Ref<aero::AudioSource>;

  int Speed = 0;  // units per second
  SoundRef HornSound, CarCrossSound, WinSound;
  aero::Ref<aero::ParticleSystem> WinParticle;

  void onEnable() override;
  void start() override;
  void update() override;
};
