#include "missions/indictor_dir.h"

#include <cmath>

#include "state/trigger_support.h"

namespace {

// The unsigned angle between two directions in degrees (0 to 180); 0 when either is zero.
float unsignedAngle(const aero::Vec3& from, const aero::Vec3& to) {
  const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (lengths < 1e-15f) return 0;
  const float cosine = aero::math::clamp(glm::dot(from, to) / lengths, -1, 1);
  return std::acos(cosine) * aero::math::kRad2Deg;
}

}  // namespace

void indictorDir::update() {
  aero::Object* who = need(player_obj, "player_obj");
  if (!who) return;
  player = who->transform()->position();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    aero::Transform* target = need(targets, i, "targets");
    if (!target) continue;
    angleVal = unsignedAngle(player, target->forward());
    // The first two angles take the rotation quaternion's x and y as they stand.
    const aero::Quat q = transform()->rotation();
    transform()->setEulerAngles(aero::Vec3(q.x, q.y, angleVal - 90));
  }
}

AERO_REGISTER(indictorDir, Behaviour) {
  c.field("targets", &indictorDir::targets);
  c.field("player_obj", &indictorDir::player_obj);
}
