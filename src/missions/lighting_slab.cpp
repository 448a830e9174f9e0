/*
 * On the player's entry, plays a randomly drawn sound, turns the slab's sprite white and lights
 * the lamp on its first child for two seconds. start finds the sound parent that the trigger later
 * draws from, and lamp_ carries the light from the trigger to DisableLight. A missing component is
 * logged and the remaining steps still run.
 */
#include "missions/lighting_slab.h"

#include <random>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "state/trigger_support.h"

namespace {

constexpr int kClaps = 5;  // the children of "LightSounds" that a flash draws from
constexpr double kLitSeconds = 2;

int drawClap() {
  // Seeded on the first draw and then shared by all slabs.
  static std::mt19937 rng{std::random_device{}()};
  // Both bounds are inclusive, so the draw gives 0 to 4.
  return std::uniform_int_distribution<int>(0, kClaps - 1)(rng);
}

}  // namespace

void LightingSlab::start() {
  // A scene without the sounds keeps its slabs silent.
  lightSounds = aero::Engine::get().find("LightSounds");
}

void LightingSlab::onTriggerEnter(aero::Collider& other) {
  if (!flight::ownerTagged(other, "Player")) return;
  const auto missing = [this](const std::string& what) {
    aero::logErrorOnce(object()->path() + ": LightingSlab needs " + what);
  };

  if (aero::Object* sounds = need(lightSounds, "lightSounds")) {
    const int r = drawClap();
    // With only 3 children, a draw of 3 or 4 yields null and is logged below.
    aero::Object* clap = static_cast<std::size_t>(r) < sounds->childCount() ? sounds->child(r) : nullptr;
    if (auto* source = clap ? clap->getComponent<aero::AudioSource>() : nullptr)
      source->play();
    else
      missing("an audio source on child " + std::to_string(r) + " of " + sounds->path());
  }
  if (auto* sprite = object()->getComponent<aero::SpriteRenderer>())
    sprite->color = aero::Color{1, 1, 1, 1};
  else
    missing("a sprite renderer on its object");
  // Off for good: the slab fires once.
  if (auto* box = object()->getComponent<aero::BoxCollider>())
    box->setEnabled(false);
  else
    missing("a box collider on its object");
  aero::Object* first = object()->childCount() > 0 ? object()->child(0) : nullptr;
  lamp_ = first ? first->getComponent<aero::Light>() : nullptr;
  if (aero::Light* lamp = lamp_.get())
    lamp->setEnabled(true);
  else
    missing("a light on its first child");
  invoke("DisableLight", kLitSeconds);
}

// Drops a DisableLight call that is still pending.
void LightingSlab::onDisable() { cancelInvoke(); }

void LightingSlab::DisableLight() {
  // The reference is empty when the trigger found no light.
  if (aero::Light* lamp = lamp_.get()) lamp->setEnabled(false);
}

AERO_REGISTER(LightingSlab, Behaviour) { c.method("DisableLight", &LightingSlab::DisableLight); }
