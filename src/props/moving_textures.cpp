/*
 * Each class finds its table row by name at construction, and the shared update turns game time
 * into a texture offset.
 */
#include "props/moving_textures.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "state/family_row.h"

namespace {

const ScrollRow kScrolls[] = {
    // class               offset direction
    {"MovingTextures",     {0, 1}},
    {"MovingTextures_2",   {-1, 0}},
};

// A zero direction keeps the offset at zero at any speed.
const ScrollRow kNoScroll{"", {0, 0}};

const ScrollRow* scrollRow(const char* className) {
  return state::familyRow<ScrollRow>(kScrolls, className, kNoScroll, "scrolling texture");
}

}  // namespace

ScrollingTexture::ScrollingTexture(const char* className) : row_(scrollRow(className)) {}

void ScrollingTexture::update() {
  auto* renderer = renderer_.get(*this);
  if (!renderer) {
    aero::logErrorOnce(object()->path() + ": " + className() + " needs a mesh renderer on its object");
    return;
  }
  // Computed from total time, not summed per frame, so frame rate causes no drift: 10 s at speed
  // 0.5 along {-1, 0} gives (-5, 0).
  const float travel = static_cast<float>(aero::Time::time()) * speed;
  renderer->setTextureOffset(aero::kMainTex, row_->direction * travel);
}

namespace {

// The cast makes the inherited member a pointer into T.
template <class T>
void scrollFields(aero::ClassBuilder<T>& c) {
  c.field("speed", static_cast<float T::*>(&ScrollingTexture::speed));
}

}  // namespace

AERO_REGISTER(MovingTextures, Behaviour) { scrollFields(c); }
AERO_REGISTER(MovingTextures_2, Behaviour) { scrollFields(c); }
