/*
 * Sets up small trigger courses: box triggers stand still while a kinematic body is moved through
 * them a frame at a time, so that physics can report each entry. The tags are registered before
 * any object is given one.
 */
#include "checkpoints/fixture.h"

#include "platform/audio/audio_source.h"
#include "shell/my_audio_settings.h"
#include "shell/play_sound.h"

namespace aero::test {

void CourseFixture::SetUp() {
  EngineTest::SetUp();
  setTagList({"Untagged", "Player", "segull"});
}

Object* CourseFixture::gate(const std::string& name, const Vec3& pos, Object* parent) {
  Object* o = make(name, parent);
  o->transform()->setPosition(pos);
  auto* box = o->addComponent<BoxCollider>();
  box->size = Vec3(2);
  box->isTrigger = true;
  return o;
}

Object* CourseFixture::vehicle(const Vec3& pos, const std::string& tag, const std::string& name) {
  Object* o = make(name);
  o->setTag(tag);
  o->transform()->setPosition(pos);
  auto* rb = o->addComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  o->addComponent<BoxCollider>()->size = Vec3(0.5f);
  return o;
}

void CourseFixture::drive(Object* who, const Vec3& to, int steps) {
  const Vec3 from = who->transform()->position();
  for (int i = 1; i <= steps; ++i) {
    // Each position is worked out from the start point, so rounding does not build up. From z = 0
    // to 12 in 12 steps the body moves 1 per frame, too little to jump a gate 2 deep.
    who->transform()->setPosition(from + (to - from) * (static_cast<float>(i) / steps));
    frames(1);
  }
}

void CourseFixture::soundManager() {
  MyAudioSettings::soundEffects = 1;
  auto* s = make("Sound")->addComponent<PlaySound>();
  s->main_camera = make("Sound Camera")->transform();
  s->collectSound.name = "collectSound";
}

// Counts root objects of the active scene, leaving out those already marked for destruction.
int CourseFixture::oneShots(const std::string& clip) const {
  int n = 0;
  for (auto& r : Engine::get().activeScene().roots())
    if (r->name() == "One shot audio" && !r->destroyRequested())
      if (auto* s = r->getComponent<AudioSource>(); s && s->clip.name == clip) ++n;
  return n;
}

}  // namespace aero::test
