#pragma once
// Internal to the renderer: what is drawn over the 3D view (screen rectangles, UI canvases, the
// house ads), in UI pixels (Input's screen size, origin bottom-left) stretched over the
// framebuffer. The geometry helpers need no GL and are tested on their own.

#include <vector>

#include "platform/core/object.h"
#include "platform/render/gpu.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace aero::overlay {

// The overlay's program (ui.vert, ui.frag) and its uniforms; id 0 when it did not build.
struct Program {
  gpu::BatchProgram batch;
  GLint screen = -1;  // uScreen: the UI's size in pixels
};
Program createProgram();
// Draws everything over the 3D view; returns the number of quads and glyphs drawn.
int drawOverlay(gpu::Batch& batch, gpu::TextureCache& textures, const Program& program, int framebufferWidth,
                int framebufferHeight);

// The part of `rect` an image filled by `amount` shows: a convex polygon, to be drawn as a fan
// around its first point (for radial fills, the centre). Empty when nothing shows.
std::vector<Vec2> fillPolygon(const Rect& rect, Image::FillMethod method, int origin, float amount, bool clockwise);
// The rectangle a UI element's drawing is clipped to (masks above it, and the viewport of any
// scroll view whose content holds it); nullopt when nothing clips it.
std::optional<Rect> drawClip(const Object& object);

}  // namespace aero::overlay
