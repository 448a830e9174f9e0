/*
 * Keeps enabled sprites in one shared live set, joined and left through the enable and disable
 * hooks, and registers their fields by name.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/live.h"

namespace aero {

const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return LiveSet<SpriteRenderer>::of().items(); }
void SpriteRenderer::onEnable() { LiveSet<SpriteRenderer>::of().add(this); }
void SpriteRenderer::onDisable() { LiveSet<SpriteRenderer>::of().remove(this); }

AERO_REGISTER(SpriteRenderer, Behaviour) {
  // Each string is separate from its member pointer, so renaming a member leaves the registered
  // name unchanged.
  c.field("sprite", &SpriteRenderer::sprite);
  c.field("color", &SpriteRenderer::color);
  c.field("size", &SpriteRenderer::size);
  c.field("billboard", &SpriteRenderer::billboard);
  c.field("flipX", &SpriteRenderer::flipX);
  c.field("flipY", &SpriteRenderer::flipY);
  c.field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace aero
