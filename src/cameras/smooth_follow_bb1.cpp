/*
 * Sets position and rotation together from the target's current pose, with the work held in aim();
 * a null target leaves both alone.
 */
#include "cameras/smooth_follow_bb1.h"

#include <glm/geometric.hpp>

void SmoothFollowBB1::lateUpdate() { aimOrDefer(false); }

void SmoothFollowBB1::aim() {
  aero::Transform* t = target.get();
  if (!t) return;
  const aero::Vec3 at = t->position();
  // With distance 10 and a forward of (0, 0, 1) the offset is (0, -7, 10); a negative distance
  // puts the follower behind the target.
  transform()->setPosition(at + glm::normalize(t->forward()) * static_cast<float>(distance) +
                           aero::Vec3(0, -7, 0));
  transform()->lookAt(at);
}

AERO_REGISTER(SmoothFollowBB1, Behaviour) {
  c.field("target", &SmoothFollowBB1::target);
  c.field("distance", &SmoothFollowBB1::distance);
}
