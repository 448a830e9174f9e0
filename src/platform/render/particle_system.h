#pragma once
// Simple CPU particles with presets for the game's effects: smoke, water splash, explosion,
// speed streaks (flying past the emitter), confetti, and the weather's rain and snow. Simulated in the per-frame pass on
// game time, so they pause with the time scale; the same seed gives the same particles.
//
// The numeric fields left negative take the preset's value. Emission leaves along the
// emitter's +y axis (Custom: +z, streaks: towards -z) within the preset's spread.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/enum_field.h"

namespace aero {

class ParticleSystem : public Behaviour {
 public:
  enum class Preset { Custom, Smoke, Splash, Explosion, SpeedStreaks, Confetti, Rain, Snow };
  enum class Space { Preset, World, Local };

  Preset preset = Preset::Custom;
  bool playOnAwake = true;
  float duration = -1;      // seconds of emission per play; 0: until stopped
  float emissionRate = -1;  // particles per second
  int burstCount = -1;      // particles at the start of each play
  float lifetime = -1;      // seconds
  float speed = -1;         // metres per second when emitted
  float size = -1;          // metres across when emitted
  Color color;              // multiplies the preset's colours
  int maxParticles = 500;
  int seed = 1;
  Space simulationSpace = Space::Preset;  // Local: particles move with the emitter
  // Weather round the view: each frame the emitter first moves to the main camera, so its
  // particles fill the air wherever the player looks from (the ones emitted stay in the world).
  bool followCamera = false;

  // The parameters in effect after the preset and the fields above.
  struct Params {
    float duration, rate;
    int burst;
    float lifetime, speed, size;
    float endSize;      // size at the end of life, as a multiple of the start size
    float gravity;      // metres per second squared downwards (negative rises)
    float drag;         // per second
    float spread;       // half-angle of the emission cone, degrees (180: every direction)
    float shapeRadius;  // metres: the sphere (streaks: the ring) particles start in
    Vec3 axis;          // emission direction in the emitter's space
    bool world;
    bool stretch;       // drawn as streaks along their motion
    bool rainbow;       // each particle a random bright colour
    float spin;         // degrees per second, random sign
    Color startColor, endColor;
    std::string texture;
  };
  Params params() const;

  struct Particle {
    Vec3 position{0, 0, 0};  // world, or the emitter's space when local
    Vec3 velocity{0, 0, 0};
    float age = 0, lifetime = 1;
    float size = 1;
    float rotation = 0, spin = 0;
    Color color;  // start colour (the end colour follows from the params)
  };

  // Starts emitting (again from the seed); existing particles stay. Seeding and the burst
  // happen with the next step.
  void play();
  // Stops emitting; the particles alive fade out as they would.
  void stop();
  // Removes every particle.
  void clear();
  // From play() (or enabling, with playOnAwake) until stop(), or until a timed play has
  // ended and its particles are gone.
  bool isPlaying() const { return playing_ || (autoPlayPending_ && playOnAwake); }
  bool isEmitting() const { return emitting_; }
  // Emits `count` particles now (within maxParticles).
  void emit(int count);
  // Advances by `dt` seconds (the per-frame pass calls it with the frame time).
  void simulate(float dt);

  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // A particle's position and velocity in the world, its size and colour now.
  Vec3 worldPosition(const Particle& p) const;
  Vec3 worldVelocity(const Particle& p) const;
  float currentSize(const Particle& p) const;
  Color currentColor(const Particle& p) const;

  static const std::vector<ParticleSystem*>& all();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  float random01();
  void spawn(const Params& p);

  std::vector<Particle> particles_;
  std::uint32_t rng_ = 1;
  bool playing_ = false;
  bool emitting_ = false;
  bool startPending_ = false;    // seed and burst at the next step
  bool autoPlayPending_ = false;  // playOnAwake, decided at the first frame after enabling
  float elapsed_ = 0;
  float emitCarry_ = 0;
};

template <>
struct EnumNames<ParticleSystem::Preset> {
  static const std::vector<std::pair<ParticleSystem::Preset, const char*>>& list();
};
AERO_ENUM_FIELD(ParticleSystem::Preset);
template <>
struct EnumNames<ParticleSystem::Space> {
  static const std::vector<std::pair<ParticleSystem::Space, const char*>>& list();
};
AERO_ENUM_FIELD(ParticleSystem::Space);

}  // namespace aero
