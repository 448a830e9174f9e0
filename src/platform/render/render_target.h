#pragma once
// A camera that draws into a texture instead of the screen. The texture is the one of that name
// in Texture's registry, so a UI Image (its sprite), a screen rectangle or a mesh shows it like
// any other. Still artwork costs one draw: the camera draws when it is enabled and then every
// `interval` seconds of real time (0: only then); when many are due, a few draw in each frame
// (RenderTargetBuffer::kDrawsPerFrame). Headless runs have no renderer, so nothing is
// drawn there and the texture stays a 1 x 1 clear placeholder.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace aero {

class Camera;

class RenderTarget : public Behaviour {
 public:
  std::string texture;        // the texture's name
  int width = 256, height = 256;  // pixels
  float interval = 0;         // seconds between draws; 0 draws once per enable

  // Its object's camera, or nullptr.
  Camera* camera() const;
  // Draws so far into the texture.
  int draws() const { return draws_; }
  // Ask for a draw in the next rendered frame.
  void redraw() { due_ = true; }

  // The camera of an enabled target on an active object, or nullptr: the renderer keeps such
  // cameras off the screen.
  static const RenderTarget* of(const Camera& camera);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderTargetBuffer;
  bool due_ = true;
  double lastDraw_ = 0;
  int draws_ = 0;
};

// Internal to the renderer: the offscreen frame buffer that due targets draw into, and the
// read back into their textures. Only used while a window's context is current.
class RenderTargetBuffer {
 public:
  static constexpr int kDrawsPerFrame = 4;

  // Draws each due target's camera with `draw(camera, width, height)` into the buffer and copies
  // the pixels into its texture; leaves the window's frame buffer bound.
  void drawDue(const std::function<void(const Camera&, int, int)>& draw);
  void release();

 private:
  bool bind(int width, int height);
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace aero
