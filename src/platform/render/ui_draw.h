#pragma once
// Internal to the renderer: what is drawn over the 3D view, in UI pixels (Input's screen size,
// origin bottom-left) stretched over the framebuffer.

#include <vector>

#include "platform/core/object.h"
#include "platform/render/gpu.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace aero::overlay {

GLuint createProgram();
// Draws everything over the 3D view; returns the number of quads and glyphs drawn.
int drawOverlay(gpu::Batch& batch, gpu::TextureCache& textures, GLuint program, int framebufferWidth,
                int framebufferHeight);

}  // namespace aero::overlay
