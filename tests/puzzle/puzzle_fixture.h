#pragma once
// A small apron for the puzzle's tests: an orthographic main camera looking down +z at the
// x/y plane, vehicles with a 2D body, a box collider and a TouchDrag, one finger placed by
// world point, and one physics step per frame.

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/physics2d/physics2d.h"
#include "support/harness.h"

class TouchDrag;

namespace aero::test {

class PuzzleTest : public EngineTest {
 protected:
  static constexpr double kFrame = 0.02;  // one physics step per frame

  void SetUp() override;
  void TearDown() override;

  void frames(int n = 1) { step(n, kFrame); }

  // The finger (finger 0) by world point; each call runs one frame.
  void press(Vec2 world);
  void slide(Vec2 world);
  void release();
  // Slides from where the finger is to `world` in moves of at most `stride`, one per frame.
  void slideTo(Vec2 world, float stride = 0.1f);
  Vec2 finger() const { return finger_; }

  // A vehicle at rest: kinematic body, box collider, TouchDrag.
  Object* vehicle(const std::string& name, Vec2 pos, Vec2 size = Vec2(1, 2));
  // A collider without a body.
  BoxCollider2D* area(const std::string& name, Vec2 pos, Vec2 size, bool trigger = false);
  // A source with a one-second clip that does not play on its own.
  AudioSource* sound(const std::string& name);

  static Vec2 at(const Object* o);
  static Rigidbody2D* body(const Object* o) { return o->getComponent<Rigidbody2D>(); }
  static TouchDrag* drag(const Object* o);

 private:
  Vec2 pixels(Vec2 world) const;
  Vec2 finger_{0, 0};
};

}  // namespace aero::test
