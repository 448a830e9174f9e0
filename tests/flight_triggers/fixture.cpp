/*
 * Builds the scenes the flight tests run in and answers their questions about the result. Set-up
 * installs the tag list, then helpers create static boxes, gravity-free bodies and a sound manager
 * in the active scene. A test moves a body frame by frame with glide, then reads counts back from
 * the message log or from the live one-shot audio objects.
 */
#include "flight_triggers/fixture.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "shell/my_audio_settings.h"
#include "shell/play_sound.h"

namespace aero::test {

int MessageLog::count(const std::string& message) const {
  return static_cast<int>(std::count(received.begin(), received.end(), message));
}

void FlightFixture::SetUp() {
  EngineTest::SetUp();
  setTagList({"Untagged", "MainCamera", "Player", "Environment", "Water", "rayEm", "segull"});
}

Object* FlightFixture::box(const std::string& name, const Vec3& pos, const Vec3& size,
                           bool trigger, const std::string& tag) {
  Object* o = make(name);
  o->setTag(tag);
  o->transform()->setPosition(pos);
  auto* c = o->addComponent<BoxCollider>();
  c->size = size;
  c->isTrigger = trigger;
  return o;
}

Rigidbody* FlightFixture::body(const std::string& name, const std::string& tag, const Vec3& pos,
                               bool kinematic, const Vec3& size) {
  Object* o = make(name);
  o->setTag(tag);
  o->transform()->setPosition(pos);
  auto* rb = o->addComponent<Rigidbody>();
  rb->isKinematic = kinematic;
  rb->useGravity = false;
  o->addComponent<BoxCollider>()->size = size;
  return rb;
}

// The start is read once and each position is computed from it, so rounding does not build up: 0
// to 10 in 10 steps gives 1, 2, up to 10. With zero or negative steps nothing moves and no frame
// runs.
void FlightFixture::glide(Object* who, const Vec3& to, int steps) {
  const Vec3 from = who->transform()->position();
  for (int i = 1; i <= steps; ++i) {
    who->transform()->setPosition(from + (to - from) * (static_cast<float>(i) / steps));
    frames(1);
  }
}

void FlightFixture::soundManager() {
  MyAudioSettings::soundEffects = 1;
  Object* cam = make("Sound Camera");
  Object* o = make("Sound");
  auto* s = o->addComponent<PlaySound>();
  s->main_camera = cam->transform();
  // The clips get names because oneShots tells effects apart by clip name alone.
  s->explosionSound.name = "explosionSound";
  s->collectSound.name = "collectSound";
}

int FlightFixture::oneShots(const std::string& clip) const {
  int n = 0;
  for (Object* o : roots("One shot audio"))
    if (auto* s = o->getComponent<AudioSource>(); s && s->clip.name == clip) ++n;
  return n;
}

// Objects already marked for destruction are left out, so oneShots counts only live effects.
std::vector<Object*> FlightFixture::roots(const std::string& name) const {
  std::vector<Object*> out;
  for (auto& r : Engine::get().activeScene().roots())
    if (r->name() == name && !r->destroyRequested()) out.push_back(r.get());
  return out;
}

}  // namespace aero::test

using aero::test::FollowStandIn;
using aero::test::MessageLog;
AERO_REGISTER(MessageLog, Behaviour) {
  c.method("landingDownGear", &MessageLog::landingDownGear);
  c.method("switchCamera", &MessageLog::switchCamera);
  c.method("planecontroller_destroy", &MessageLog::planecontroller_destroy);
}
AERO_REGISTER(FollowStandIn, Behaviour) {}
