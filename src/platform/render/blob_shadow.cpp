/*
 * Tracks enabled blob shadows in a live set and finds the ground under a point, asking groundBelow
 * first and the plane y = 0 second.
 */
#include "platform/render/blob_shadow.h"

#include "platform/render/live.h"
#include "platform/terrain/terrain.h"

namespace aero {

const std::vector<BlobShadow*>& BlobShadow::all() { return LiveSet<BlobShadow>::of().items(); }
void BlobShadow::onEnable() { LiveSet<BlobShadow>::of().add(this); }
void BlobShadow::onDisable() { LiveSet<BlobShadow>::of().remove(this); }

std::optional<ShadowSpot> findShadowSpot(const Vec3& from, float maxDistance) {
  // Negated so that NaN is turned away along with zero and negative distances.
  if (!(maxDistance > 0)) return std::nullopt;
  if (auto g = groundBelow(from, maxDistance)) return ShadowSpot{g->point, g->normal, g->distance};
  // From y = 12 the height is 12; a start below the plane gets no spot.
  if (from.y >= 0 && from.y <= maxDistance) return ShadowSpot{{from.x, 0, from.z}, {0, 1, 0}, from.y};
  return std::nullopt;
}

AERO_REGISTER(BlobShadow, Behaviour) {
  c.field("radius", &BlobShadow::radius);
  c.field("opacity", &BlobShadow::opacity);
  c.field("maxDistance", &BlobShadow::maxDistance);
  c.field("offset", &BlobShadow::offset);
}

}  // namespace aero
