/*
 * Plays one clip from enable to disable by registering `step` with the animation service, and
 * sends the clip's events once the pose is applied.
 */
#include "platform/animation/animator.h"

namespace aero {

void Animator::onEnable() {
  anim::Service::get().add(*this, &Animator::step);
  player_.stop();
  player_.speed = speed;
  if (!clip.curves.empty() || !clip.events.empty()) player_.start(clip);
}

void Animator::onDisable() {
  anim::Service::get().remove(*this);
  player_.stop();
}

void Animator::step(Behaviour& self, float dt) {
  auto& a = static_cast<Animator&>(self);
  if (!a.player_.playing) return;
  a.player_.speed = a.speed;
  std::vector<anim::FiredEvent> fired;
  a.player_.advance(a.clip, *a.object(), dt, fired);
  // A handler may destroy the object, so the reference is checked again before each message.
  Ref<Object> o(a.object());
  for (const auto& e : fired)
    if (o) o->sendMessage(e.method, e.arg, true);
}

}  // namespace aero

using aero::Animator;

AERO_REGISTER(Animator, Behaviour) {
  c.field("clip", &Animator::clip);
  c.field("speed", &Animator::speed);
}
