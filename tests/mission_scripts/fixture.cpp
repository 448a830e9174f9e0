/*
 * Builds and drives the small physics scenes that the mission tests share. Time advances through
 * frames(), which until(), seconds() and enter() all use, so thunder one-shots are noticed however
 * a test waits. A typical test calls soundManager() if it needs sound, places a trigger box, runs
 * a frame, then moves a visitor in with enter(). Tests that step the engine directly would bypass
 * the thunder count.
 */
#include "mission_scripts/fixture.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "shell/my_audio_settings.h"
#include "shell/play_sound.h"
#include "state/heli_controller_state.h"
#include "state/menu_manager_state.h"

namespace aero::test {

void CompleteProbe::CompleteLevel() { completedAt.push_back(Time::time()); }

void MissionFixture::SetUp() {
  EngineTest::SetUp();
  setTagList({"Untagged", "Player", "Planecol", "fire", "time2", "active3", "active4", "active5",
              "active6", "Dabba", "city3", "City2", "city2", "City3", "superhero", "superhero1",
              "superhero2", "superhero3", "superhero4", "superhero5", "superhero6"});
  // These are statics that outlive a test, so a controller or plane number set by one test would
  // otherwise leak into the next.
  state::HeliController::instance.reset();
  state::MenuManager::plane_number = 0;
  thunderShots_.clear();
}

void MissionFixture::frames(int n) {
  for (int i = 0; i < n; ++i) {
    step(1, kFrame);
    // Looks for sounding thunder after each step. The slot and generation pair identifies an
    // object, so a one-shot that lasts many frames enters the set once, while a new object in a
    // reused slot counts again.
    for (auto& r : Engine::get().activeScene().roots())
      if (r->name() == "One shot audio" && !r->destroyRequested())
        if (auto* s = r->getComponent<AudioSource>(); s && s->clip.name == "thunder")
          thunderShots_.insert({r->slot(), r->generation()});
  }
}

// Ends on the first frame at or past the target, and returns at once if that time has already gone
// by.
void MissionFixture::until(double t0, double at) {
  while (Time::time() < t0 + at) frames(1);
}

Object* MissionFixture::triggerBox(const std::string& name, const Vec3& pos) {
  Object* o = make(name);
  o->transform()->setPosition(pos);
  auto* box = o->addComponent<BoxCollider>();
  box->size = Vec3(2);
  box->isTrigger = true;
  return o;
}

Object* MissionFixture::visitor(const std::string& tag, const Vec3& at, const std::string& name) {
  Object* o = make(name);
  o->setTag(tag);
  o->transform()->setPosition(at + Vec3(0, 0, -10));
  auto* rb = o->addComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  o->addComponent<BoxCollider>()->size = Vec3(0.5f);
  return o;
}

void MissionFixture::enter(Object* who, const Vec3& at, const std::function<bool()>& until) {
  const Vec3 from = who->transform()->position();
  for (int i = 1; i <= 10; ++i) {
    // Starting 10 m away, each frame moves 1 m. The visitor's half-size of 0.25 and the volume's
    // of 1 first overlap at z = -1, the ninth frame. An early stop leaves the visitor there.
    who->transform()->setPosition(from + (at - from) * (i / 10.0f));
    frames(1);
    if (until && until()) return;
  }
}

CompleteProbe* MissionFixture::controller() {
  auto* probe = make("Aircraft controller")->addComponent<CompleteProbe>();
  state::HeliController::instance = probe;
  return probe;
}

void MissionFixture::soundManager() {
  audio::registerClip(AudioClip::fromSamples("thunder", synth::kSampleRate, 1, synth::tone(60, 3.0f)));
  MyAudioSettings::soundEffects = 1;
  auto* s = make("Sound")->addComponent<PlaySound>();
  s->main_camera = make("Sound Camera")->transform();
  s->thunder_audio.name = "thunder";
}

}  // namespace aero::test

using aero::test::CompleteProbe;
AERO_REGISTER(CompleteProbe, Behaviour) { c.method("CompleteLevel", &CompleteProbe::CompleteLevel); }
