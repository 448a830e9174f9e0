#include "platform/render/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace aero::overlay {

namespace {

const char* kUiVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFS = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaTex;
out vec4 outColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uAlphaTex == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  outColor = t * vColor;
}
)";

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

struct Ctx {
  gpu::Batch& batch;
  gpu::TextureCache& textures;
  int quads = 0;
};

// A rectangle, with uv (u0, v0) at its lower-left corner and (u1, v1) at its upper-right.
void rectQuad(Ctx& cx, const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c) {
  if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  cx.batch.quad(gpu::vertex({r.x, r.y, 0}, uv0, c), gpu::vertex({r.x, r.y + r.height, 0}, {uv0.x, uv1.y}, c),
                gpu::vertex({r.x + r.width, r.y + r.height, 0}, uv1, c), gpu::vertex({r.x + r.width, r.y, 0}, {uv1.x, uv0.y}, c));
  ++cx.quads;
}

void drawScreenRects(Ctx& cx) {
  for (ScreenRect* s : ui::screenRectsInDrawOrder()) {
    SpriteLook look = spriteLook(s->texture);
    cx.batch.setTexture(cx.textures.get(look.texture));
    rectQuad(cx, s->rect(), {0, 0}, {1, 1}, s->color * look.tint);
  }
}

}  // namespace

GLuint createProgram() { return gpu::program(kUiVS, kUiFS, "ui"); }

int drawOverlay(gpu::Batch& batch, gpu::TextureCache& textures, GLuint program, int fbW, int fbH) {
  const Input& in = Input::get();
  const int w = std::max(1, in.screenWidth()), h = std::max(1, in.screenHeight());
  batch.begin(program, {static_cast<float>(fbW) / w, static_cast<float>(fbH) / h});
  glUniform2f(glGetUniformLocation(program, "uScreen"), static_cast<float>(w), static_cast<float>(h));
  Ctx cx{batch, textures};
  drawScreenRects(cx);
  batch.end();
  return cx.quads;
}

}  // namespace aero::overlay
