/*
 * Picks one target when it starts, using the aircraft index held in the store's shared state, then
 * moves its own object towards it every frame. The lives check is also made only once, so later
 * changes to either do not affect a running instance.
 */
#include "classic/segal_mov.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "state/classic_state.h"
#include "state/keys.h"

namespace {
constexpr float kSpeed = 5;  // units per second
constexpr int kAircraft = 7;
}  // namespace

void segal_mov::start() {
  const int p = state::Store_Manager::plane_number;
  if (p >= 0 && p < kAircraft)
    if (aero::Transform* t = need(target_obj, static_cast<std::size_t>(p), "target_obj")) target = t;
  mov = aero::Prefs::global().getInt(keys::health_Index) > 0;
}

void segal_mov::update() {
  if (!mov) return;
  aero::Transform* goal = need(target, "target");
  if (!goal) return;
  const aero::Vec3 from = transform()->position();
  const aero::Vec3 to = goal->position();
  const aero::Vec3 d = to - from;
  const float distance = glm::length(d);
  // A frame of 0.02 s gives a step of 0.1 units; at distance 10 that adds d * 0.01.
  const float step = kSpeed * aero::Time::deltaTime();
  // Never past the target.
  transform()->setPosition(distance <= step || distance == 0 ? to : from + d * (step / distance));
}

AERO_REGISTER(segal_mov, Behaviour) { c.field("target_obj", &segal_mov::target_obj); }
