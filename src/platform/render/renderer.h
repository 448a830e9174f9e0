#pragma once
// The renderer: the frame's drawing in phase 10 of windowed runs. Headless runs never attach
// it, so it never touches GL there.
//
// Order of a frame: the back buffer is cleared black; each enabled camera on an active object,
// lowest depth first (into a smaller target stretched over the window at a render scale under
// 1, see render_scale.h), clears its viewport (sky, solid colour or depth only) and draws the
// opaque meshes (lit: ambient, the brightest directional light, the four nearest point and spot
// lights, fog), then blob shadows, then blended meshes, sprites, particles and world text from
// far to near. Over that: screen rectangles, the UI canvases by sort order (images with their
// fills, text, button tints, default-looking sliders, scroll views clipped to their viewport),
// and last the house ads' banners and interstitial.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render_scale.h"

namespace aero {

class Window;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshInstances = 0;  // opaque and blended meshes drawn (a large one: each part drawn)
  int culled = 0;         // meshes outside every camera's view
  std::uint64_t triangles = 0;
  int uiQuads = 0;        // quads and glyphs drawn over the 3D view
  int particles = 0;
  float renderScale = 1;  // the 3D view's size along each side, as a share of the window's
};

class Renderer : public EngineService {
 public:
  static Renderer& get();

  // Joins the frame loop and draws into `window` from the next frame on; the window's GL
  // context must be current. Attaching again to another window moves it there.
  void attach(Window& window);
  // Leaves the frame loop and frees its GL objects (call while the context is still current).
  void detach();
  bool attached() const { return window_ != nullptr; }

  // Phase 10.
  void render() override;
  // What the last frame drew.
  const RenderStats& stats() const { return stats_; }
  // Whether an unset render scale may follow the frame time (the player's real-time loop), or
  // stays at full size (the default: tests, screenshots and fixed-step runs draw the same
  // picture however busy the machine is). A stored scale holds either way.
  void setAutomaticScale(bool on) { automaticScale_ = on; }

  ~Renderer() override;

 private:
  Renderer();
  // The render scale for this frame: the stored setting, or the automatic choice.
  float chooseScale();
  struct Gpu;
  std::unique_ptr<Gpu> gpu_;
  Window* window_ = nullptr;
  RenderStats stats_;
  RenderScaleController scaleController_;
  bool automaticScale_ = false;
};

}  // namespace aero
