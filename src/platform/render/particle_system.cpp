/*
 * Runs particles on the CPU from a preset plus per-field overrides. play() only sets flags; the
 * next simulate() with positive time seeds the generator, fires the burst, moves the living, packs
 * out the dead and then emits by rate. update() drives this each frame, after following the camera
 * and settling a pending auto-play. The query methods combine a particle's stored start values
 * with the current params(), so some field edits also show on particles already alive. Random
 * draws share one generator, so their number and order shape the whole sequence.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/live.h"

namespace aero {

const std::vector<std::pair<ParticleSystem::Preset, const char*>>& EnumNames<ParticleSystem::Preset>::list() {
  static const std::vector<std::pair<ParticleSystem::Preset, const char*>> names = {
      {ParticleSystem::Preset::Custom, "Custom"},       {ParticleSystem::Preset::Smoke, "Smoke"},
      {ParticleSystem::Preset::Splash, "Splash"},       {ParticleSystem::Preset::Explosion, "Explosion"},
      {ParticleSystem::Preset::SpeedStreaks, "SpeedStreaks"}, {ParticleSystem::Preset::Confetti, "Confetti"},
      {ParticleSystem::Preset::Rain, "Rain"},           {ParticleSystem::Preset::Snow, "Snow"}};
  return names;
}

const std::vector<std::pair<ParticleSystem::Space, const char*>>& EnumNames<ParticleSystem::Space>::list() {
  static const std::vector<std::pair<ParticleSystem::Space, const char*>> names = {
      {ParticleSystem::Space::Preset, "Preset"}, {ParticleSystem::Space::World, "World"},
      {ParticleSystem::Space::Local, "Local"}};
  return names;
}

namespace {

using Params = ParticleSystem::Params;

// duration, rate, burst, lifetime, speed, size, endSize, gravity, drag, spread, radius, axis, world,
// stretch, rainbow, spin, start colour, end colour, texture
const Params kCustom{0, 10, 0, 2, 2, 0.5f, 1, 0, 0, 25, 0.1f, {0, 0, 1}, true, false, false, 0,
                     {1, 1, 1, 1}, {1, 1, 1, 0}, "soft"};
// These initialisers are positional and must keep the order of the members in Params. Negative
// gravity makes the smoke rise, and its size triples over its life.
const Params kSmoke{0, 12, 0, 3, 1.5f, 1.0f, 3, -0.6f, 0.5f, 20, 0.3f, {0, 1, 0}, true, false, false, 30,
                    {0.55f, 0.55f, 0.55f, 0.7f}, {0.75f, 0.75f, 0.75f, 0}, "smoke"};
const Params kSplash{0.3f, 0, 40, 1.2f, 7, 0.5f, 2.4f, 9.81f, 0.2f, 35, 0.6f, {0, 1, 0}, true, false, false, 0,
                     {0.85f, 0.93f, 1, 0.9f}, {0.9f, 0.95f, 1, 0}, "soft"};
const Params kExplosion{0.2f, 0, 60, 1.4f, 9, 1.4f, 2.5f, -0.5f, 2.0f, 180, 0.5f, {0, 1, 0}, true, false, false, 40,
                        {1, 0.75f, 0.2f, 1}, {0.25f, 0.22f, 0.2f, 0}, "smoke"};
// World is false here, so the streaks travel with the emitter, and zero spread keeps them
// parallel.
const Params kStreaks{0, 40, 0, 0.35f, 60, 0.06f, 1, 0, 0, 0, 6, {0, 0, -1}, false, true, false, 0,
                      {1, 1, 1, 0.6f}, {1, 1, 1, 0}, "white"};
const Params kConfetti{0.5f, 0, 120, 3.5f, 8, 0.25f, 1, 3, 1.2f, 35, 0.3f, {0, 1, 0}, true, false, true, 360,
                       {1, 1, 1, 1}, {1, 1, 1, 0.8f}, "white"};
// Weather falls from a wide ring above the emitter: rain as fast streaks, snow as slow flakes
// drifting within a wider cone.
const Params kRain{0, 900, 0, 1.4f, 24, 0.05f, 1, 0, 0, 3, 45, {0, -1, 0}, true, true, false, 0,
                   {0.78f, 0.82f, 0.9f, 0.55f}, {0.78f, 0.82f, 0.9f, 0.35f}, "white"};
// Rate times lifetime would keep about 260 * 7 = 1820 flakes alive, so a lower maxParticles sets
// the real density.
const Params kSnow{0, 260, 0, 7, 2.5f, 0.35f, 1, 0, 0, 30, 50, {0, -1, 0}, true, false, false, 90,
                   {1, 1, 1, 0.95f}, {1, 1, 1, 0}, "soft"};

const Params& presetParams(ParticleSystem::Preset p) {
  switch (p) {
    case ParticleSystem::Preset::Smoke: return kSmoke;
    case ParticleSystem::Preset::Splash: return kSplash;
    case ParticleSystem::Preset::Explosion: return kExplosion;
    case ParticleSystem::Preset::SpeedStreaks: return kStreaks;
    case ParticleSystem::Preset::Confetti: return kConfetti;
    case ParticleSystem::Preset::Rain: return kRain;
    case ParticleSystem::Preset::Snow: return kSnow;
    // Custom, like a value outside the enum, ends up at kCustom.
    case ParticleSystem::Preset::Custom: break;
  }
  return kCustom;
}

Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Each channel is a clamped ramp over h from 0 to 1: h = 0 gives red (1, 0, 0), h = 0.5 gives cyan
// (0, 1, 1).
Color hueColor(float h) {
  // A bright, saturated colour around the hue wheel.
  float r = math::clamp01(std::abs(h * 6 - 3) - 1);
  float g = math::clamp01(2 - std::abs(h * 6 - 2));
  float b = math::clamp01(2 - std::abs(h * 6 - 4));
  return {r, g, b, 1};
}

}  // namespace

Params ParticleSystem::params() const {
  Params p = presetParams(preset);
  // Only negatives defer to the preset. Zero is a real value, so burstCount 0 silences a preset's
  // burst.
  if (duration >= 0) p.duration = duration;
  if (emissionRate >= 0) p.rate = emissionRate;
  if (burstCount >= 0) p.burst = burstCount;
  if (lifetime >= 0) p.lifetime = lifetime;
  if (speed >= 0) p.speed = speed;
  if (size >= 0) p.size = size;
  if (simulationSpace != Space::Preset) p.world = simulationSpace == Space::World;
  p.startColor = multiply(p.startColor, color);
  p.endColor = multiply(p.endColor, color);
  return p;
}

float ParticleSystem::random01() {
  // xorshift32: the same sequence on every platform, unlike the standard distributions.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::play() {
  autoPlayPending_ = false;
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  // Seeding and the burst happen with the first step, so fields set right after play() still
  // shape them.
  startPending_ = true;
}

void ParticleSystem::stop() {
  playing_ = false;
  emitting_ = false;
  // This also cancels a burst that has not fired yet.
  startPending_ = false;
  autoPlayPending_ = false;
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
  const Params p = params();
  // Particles beyond the cap are dropped, and a negative maxParticles counts as zero.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) spawn(p);
}

void ParticleSystem::spawn(const Params& p) {
  Particle part;
  // Direction within the cone around the axis.
  Vec3 axis = glm::normalize(p.axis);
  // Crossing a vertical axis with +y would give a zero vector that cannot be normalized, so +x is
  // the side there.
  Vec3 side = std::abs(axis.y) < 0.9f ? glm::normalize(glm::cross(axis, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
  Vec3 up = glm::cross(side, axis);
  float cosMax = std::cos(math::clamp(p.spread, 0, 180) * math::kDeg2Rad);
  // An evenly drawn cosine spreads directions evenly over the cone's cap. At spread 180 cosMax is
  // -1, which covers the whole sphere.
  float cosT = 1 - random01() * (1 - cosMax);
  float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
  float phi = random01() * 2 * math::kPi;
  Vec3 dir = axis * cosT + (side * std::cos(phi) + up * std::sin(phi)) * sinT;
  // Start point: inside a sphere, or (streaks) on a ring around the axis, ahead of the emitter so
  // they pass it.
  Vec3 start;
  if (p.stretch) {
    float a = random01() * 2 * math::kPi;
    // The radius runs from 35 % to 100 % of shapeRadius, 2.1 to 6 for the speed streaks, which
    // leaves the middle open.
    float r = p.shapeRadius * (0.35f + 0.65f * std::sqrt(random01()));
    // The start lies half a nominal flight back along the axis, 60 * 0.35 * 0.5 = 10.5 for speed
    // streaks, so they draw level with the emitter around mid-life.
    start = (side * std::cos(a) + up * std::sin(a)) * r - axis * (p.speed * p.lifetime * 0.5f);
  } else {
    // Braces evaluate left to right, so the three draws reach x, y and z in a fixed order.
    Vec3 s{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
    if (glm::length(s) > 1) s = glm::normalize(s);
    start = s * p.shapeRadius;
  }
  float speedNow = p.speed * (0.75f + 0.5f * random01());
  Vec3 vel = dir * speedNow;
  if (p.world) {
    part.position = transform()->transformPoint(start);
    part.velocity = transform()->transformDirection(vel);
  } else {
    part.position = start;
    part.velocity = vel;
  }
  // The floor keeps age / lifetime defined when the lifetime is set to 0.
  part.lifetime = std::max(0.01f, p.lifetime * (0.8f + 0.4f * random01()));
  part.size = p.size * (0.8f + 0.4f * random01());
  part.rotation = random01() * 360;
  part.spin = p.spin * (random01() < 0.5f ? -1.0f : 1.0f) * (0.5f + random01());
  part.color = p.rainbow ? multiply(hueColor(random01()), p.startColor) : p.startColor;
  particles_.push_back(part);
}

void ParticleSystem::simulate(float dt) {
  // A paused frame leaves startPending_ set, so the burst waits until time moves.
  if (dt <= 0) return;
  const Params p = params();
  if (startPending_) {
    startPending_ = false;
    rng_ = static_cast<std::uint32_t>(seed) * 2654435761u + 0x9e3779b9u;
    // Xorshift cannot leave zero: random01() would return 0 from then on.
    if (rng_ == 0) rng_ = 1;
    // Burst particles are aged and moved in this same step, while those emitted by rate below
    // first move in the next one.
    if (emitting_) emit(p.burst);
  }
  // Gravity pulls down in the world; for local particles that is the emitter's view of down.
  // Most presets have none, and then the emitter's turn is not needed (a zero adds nothing).
  const bool pulled = p.gravity != 0;
  Vec3 gravity{0, -p.gravity, 0};
  if (pulled && !p.world) gravity = transform()->inverseTransformDirection(gravity);
  // Drag 2 over 0.1 s keeps 0.8 of the velocity. Without the floor, drag * dt above 1 would
  // reverse it.
  float keep = std::max(0.0f, 1 - p.drag * dt);
  // n is the next free slot and never passes the particle being read, so the living can be packed
  // in place, in order.
  std::size_t n = 0;
  for (Particle& part : particles_) {
    part.age += dt;
    if (part.age >= part.lifetime) continue;
    part.velocity = (pulled ? part.velocity + gravity * dt : part.velocity) * keep;
    part.position += part.velocity * dt;
    part.rotation += part.spin * dt;
    if (&particles_[n] != &part) particles_[n] = part;  // close the gaps the dead left
    ++n;
  }
  particles_.resize(n);

  if (emitting_) {
    // The fraction carries over between steps: at rate 10 and dt 0.25, 2.5 emits 2 and leaves 0.5,
    // and the next step reaches 3 and emits 3.
    emitCarry_ += p.rate * dt;
    int count = static_cast<int>(emitCarry_);
    // The whole count is taken off even when the cap blocks spawns, so no backlog bursts out
    // later.
    emitCarry_ -= static_cast<float>(count);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) spawn(p);
    elapsed_ += dt;
    // Checked after emitting, so the step that reaches the duration still emits in full.
    if (p.duration > 0 && elapsed_ >= p.duration) emitting_ = false;
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Vec3 ParticleSystem::worldPosition(const Particle& part) const {
  // The space is read now, not stored per particle, so changing simulationSpace reinterprets the
  // positions of those alive.
  return params().world ? part.position : transform()->transformPoint(part.position);
}

Vec3 ParticleSystem::worldVelocity(const Particle& part) const {
  return params().world ? part.velocity : transform()->transformDirection(part.velocity);
}

float ParticleSystem::currentSize(const Particle& part) const {
  float t = math::clamp01(part.age / part.lifetime);
  // With smoke's endSize of 3, a particle is twice its start size at half its life.
  return part.size * (1 + (params().endSize - 1) * t);
}

Color ParticleSystem::currentColor(const Particle& part) const {
  const Params p = params();
  float t = math::clamp01(part.age / part.lifetime);
  auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  // Rainbow particles keep their own hue and only fade.
  if (p.rainbow) return {part.color.r, part.color.g, part.color.b, lerp(part.color.a, p.endColor.a)};
  return {lerp(part.color.r, p.endColor.r), lerp(part.color.g, p.endColor.g), lerp(part.color.b, p.endColor.b),
          lerp(part.color.a, p.endColor.a)};
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return LiveSet<ParticleSystem>::of().items(); }

void ParticleSystem::onEnable() {
  LiveSet<ParticleSystem>::of().add(this);
  // Decided at the first frame, so code that adds the component can still turn it off.
  if (!playing_) autoPlayPending_ = true;
}

// The particles and playing_ are left alone, so a system enabled again in mid-play carries on
// without restarting.
void ParticleSystem::onDisable() { LiveSet<ParticleSystem>::of().remove(this); }

void ParticleSystem::update() {
  // Moving before simulate() makes this frame's new particles start around the camera's current
  // position.
  if (followCamera)
    if (Camera* view = Camera::main()) transform()->setPosition(view->transform()->position());
  if (autoPlayPending_) {
    // Cleared even when playOnAwake is off, so turning it on later has no effect until the next
    // enabling.
    autoPlayPending_ = false;
    if (playOnAwake) play();
  }
  simulate(Time::deltaTime());
}

// Settings are registered as fields; the particles, generator state and play flags are not.
AERO_REGISTER(ParticleSystem, Behaviour) {
  c.field("preset", &ParticleSystem::preset);
  c.field("playOnAwake", &ParticleSystem::playOnAwake);
  c.field("duration", &ParticleSystem::duration);
  c.field("emissionRate", &ParticleSystem::emissionRate);
  c.field("burstCount", &ParticleSystem::burstCount);
  c.field("lifetime", &ParticleSystem::lifetime);
  c.field("speed", &ParticleSystem::speed);
  c.field("size", &ParticleSystem::size);
  c.field("color", &ParticleSystem::color);
  c.field("maxParticles", &ParticleSystem::maxParticles);
  c.field("seed", &ParticleSystem::seed);
  c.field("simulationSpace", &ParticleSystem::simulationSpace);
  c.field("followCamera", &ParticleSystem::followCamera);
  c.method("Play", &ParticleSystem::play);
  c.method("Stop", &ParticleSystem::stop);
  c.method("Clear", &ParticleSystem::clear);
}

}  // namespace aero
