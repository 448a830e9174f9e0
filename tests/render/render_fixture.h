#pragma once
// Rendering tests under a private Xvfb: one X server and one window per test process, opened by
// the first test that needs them and closed when the tests end. Tests skip (with the reason)
// only when the X server or the GL context cannot be had.

#include <string>

#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "support/harness.h"

namespace aero::test {

class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override;

  Window& window() { return *window_; }
  // Steps `frames` frames and returns the last one as drawn (read before it is presented).
  PixelBuffer frame(int frames = 1);

  // An orthographic camera at z = -10 looking along +z that sees x in -aspect..aspect and
  // y in -1..1, cleared to `clear`.
  Object* orthoCamera(const Color& clear, float depth = 0);
  // A root object with a mesh renderer.
  Object* meshObject(const std::string& name, const std::string& mesh, const Vec3& position, const Color& color,
                     bool unlit = true);

 private:
  Window* window_ = nullptr;
};

// Colour distance: the largest channel difference (0..1), alpha ignored.
float colorDistance(const Color& a, const Color& b);
// How many pixels of the rectangle (pixels, origin bottom-left) satisfy `pred`.
template <class Pred>
int countPixels(const PixelBuffer& px, int x0, int y0, int x1, int y1, Pred pred) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += pred(px.at(x, y)) ? 1 : 0;
  return n;
}

}  // namespace aero::test
