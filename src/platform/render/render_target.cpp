/*
 * Draws cameras into an offscreen frame buffer and copies the pixels into named textures. Enabling
 * a target marks it due and adds it to a LiveSet, which drawDue() walks. For each target whose
 * turn has come, it binds the one shared buffer, runs the caller's draw function and reads the
 * result back. The GL objects are made on first use and kept until release(), so both calls need a
 * current context.
 */
#include "platform/render/render_target.h"

#include <epoxy/gl.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/live.h"
#include "platform/render/texture.h"

namespace aero {

Camera* RenderTarget::camera() const { return getComponent<Camera>(); }

const RenderTarget* RenderTarget::of(const Camera& camera) {
  for (const RenderTarget* t : LiveSet<RenderTarget>::of().items())
    if (t->object() == camera.object()) return t;
  return nullptr;
}

void RenderTarget::onEnable() {
  // Images that name the texture find one before the first draw, and headless runs never draw.
  if (!texture.empty() && !Texture::findAsset(texture)) Texture::add(texture, 1, 1, {0, 0, 0, 0})->repeat = false;
  // Set on every enable, so switching a target off and on redraws it even with an interval of 0.
  due_ = true;
  LiveSet<RenderTarget>::of().add(this);
}

void RenderTarget::onDisable() { LiveSet<RenderTarget>::of().remove(this); }

// ---- drawing ------------------------------------------------------------------------------------

bool RenderTargetBuffer::bind(int width, int height) {
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Storage is remade only when the size differs from the last bind, so targets of equal size
  // share it. The sizes start at 0 and drawDue() skips empty targets, so a new frame buffer always
  // gets its attachments here.
  if (width != width_ || height != height_) {
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    width_ = width, height_ = height;
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void RenderTargetBuffer::drawDue(const std::function<void(const Camera&, int, int)>& draw) {
  const double now = Time::realtimeSinceStartup();
  int drew = 0;
  for (RenderTarget* t : LiveSet<RenderTarget>::of().items()) {
    // Each read back waits for the GPU: a scene full of artwork spreads it over a few frames.
    if (drew == kDrawsPerFrame) break;
    const Camera* camera = t->camera();
    if (!camera || !camera->isActiveAndEnabled() || t->texture.empty() || t->width <= 0 || t->height <= 0) continue;
    // An interval of 0 relies on the flag alone. With 0.5 and a last draw at 10.0, the target is
    // due again from 10.5. Targets left over when the frame's limit is reached keep their state
    // and stay due.
    if (!t->due_ && !(t->interval > 0 && now - t->lastDraw_ >= t->interval)) continue;
    if (!bind(t->width, t->height)) {
      logErrorOnce("RenderTarget on " + t->object()->path() + ": no frame buffer of " + std::to_string(t->width) + " x " +
                   std::to_string(t->height));
      // Not counted as a draw and still marked as it was, so a due target is tried again next
      // frame.
      continue;
    }
    ++drew;
    // The clear colour's alpha stays where the camera clears depth only: icons with a see-through
    // background.
    const Color& c = camera->clearColor;
    // glClear obeys the scissor box and the depth mask, and an earlier camera may have left either
    // set, so both are reset to clear the whole buffer.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw(*camera, t->width, t->height);
    // The cast comes first so that the product is computed in size_t. A 256 x 256 target takes
    // 262144 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(t->width) * t->height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());  // rows bottom to top, as Texture's
    Texture::add(t->texture, t->width, t->height, std::move(rgba))->repeat = false;
    t->due_ = false;
    t->lastDraw_ = now;
    ++t->draws_;
  }
  if (drew > 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
  }
}

void RenderTargetBuffer::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  // Zeroed with the names, or a later bind() at the same size would skip the storage and
  // attachments of its new frame buffer.
  width_ = height_ = 0;
}

AERO_REGISTER(RenderTarget, Behaviour) {
  c.field("texture", &RenderTarget::texture);
  c.field("width", &RenderTarget::width);
  c.field("height", &RenderTarget::height);
  c.field("interval", &RenderTarget::interval);
}

}  // namespace aero
