/*
 * Sets the stage on which the puzzle tests run and plays the finger for them. SetUp gives the main
 * camera a square screen, and press, slide and release turn world points into pixels through that
 * camera, hand them to Input and run a frame so that the scripts see the change. finger_ keeps the
 * last world point, and slideTo starts from it, so a press comes before a slideTo.
 */
#include "puzzle/puzzle_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "puzzle/touch_drag.h"

namespace aero::test {

namespace {
constexpr const char* kClip = "puzzle_test_tone";
}  // namespace

void PuzzleTest::SetUp() {
  EngineTest::SetUp();
  setTagList({"Untagged", "MainCamera", "Player", "Finish"});
  Input::get().setScreenSize(800, 800);
  Object* cam = make("Main Camera");
  cam->setTag("MainCamera");
  cam->transform()->setPosition(Vec3(0, 0, -10));
  auto* camera = cam->addComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 10;  // the view spans -10..10 on both axes
  audio::registerClip(AudioClip::fromSamples(kClip, synth::kSampleRate, 1, synth::tone(440, 1.0f)));
}

void PuzzleTest::TearDown() {
  EngineTest::TearDown();
  audio::resetClips();
}

// The 800 pixels cover 20 units, which makes 40 pixels per unit: world (4, 0) becomes pixel (560,
// 400).
Vec2 PuzzleTest::pixels(Vec2 world) const {
  const Vec3 s = Camera::main()->worldToScreenPoint(Vec3(world, 0));
  return Vec2(s.x, s.y);
}

void PuzzleTest::press(Vec2 world) {
  finger_ = world;
  Input::get().fingerDown(0, pixels(world));
  frames();
}

void PuzzleTest::slide(Vec2 world) {
  finger_ = world;
  Input::get().fingerMove(0, pixels(world));
  frames();
}

void PuzzleTest::release() {
  Input::get().fingerUp(0);
  frames();
}

void PuzzleTest::slideTo(Vec2 world, float stride) {
  // A copy, because each slide overwrites finger_ while the loop still measures from the start.
  const Vec2 from = finger_;
  // Rounding up keeps every move within the stride: a way of 0.25 at 0.1 takes 3 moves. A way of
  // zero still gives one move and its frame.
  const int moves = std::max(1, static_cast<int>(std::ceil(glm::length(world - from) / stride)));
  for (int i = 1; i <= moves; ++i) slide(from + (world - from) * (static_cast<float>(i) / static_cast<float>(moves)));
}

Object* PuzzleTest::vehicle(const std::string& name, Vec2 pos, Vec2 size) {
  Object* o = make(name);
  o->transform()->setPosition(Vec3(pos, 0));
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->gravityScale = 0;
  rb->freezeRotation = true;
  o->addComponent<BoxCollider2D>()->size = size;
  // Comes after the body, which TouchDrag takes at its creation and makes kinematic.
  o->addComponent<TouchDrag>();
  return o;
}

BoxCollider2D* PuzzleTest::area(const std::string& name, Vec2 pos, Vec2 size, bool trigger) {
  return box2D(name, pos, size, trigger);
}

AudioSource* PuzzleTest::sound(const std::string& name) {
  auto* s = make(name)->addComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip.name = kClip;
  return s;
}

Vec2 PuzzleTest::at(const Object* o) {
  const Vec3 p = o->transform()->position();
  return Vec2(p.x, p.y);
}

TouchDrag* PuzzleTest::drag(const Object* o) { return o->getComponent<TouchDrag>(); }

}  // namespace aero::test
