#pragma once
// A blob shadow: a soft dark disc on the ground straight below the object: the highest terrain or
// solid collider there (the plane y = 0 when there is neither). It fades as the object
// rises, and vanishes beyond `maxDistance`. Mesh renderers with castShadow get one sized from
// their mesh.

#include <optional>
#include <vector>

#include "platform/core/object.h"

namespace aero {

class BlobShadow : public Behaviour {
 public:
  float radius = 1.5f;     // metres
  float opacity = 0.5f;    // darkness right under the object
  float maxDistance = 50;  // metres of height at which it has faded out
  Vec3 offset{0, 0, 0};    // world-space shift of the point the ray starts from

  static const std::vector<BlobShadow*>& all();
  void onEnable() override;
  void onDisable() override;
};

// Where a shadow of an object at `from` lands: the ground point and normal, and the height above
// it; nullopt when there is no ground within `maxDistance` below.
struct ShadowSpot {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float height = 0;
};
std::optional<ShadowSpot> findShadowSpot(const Vec3& from, float maxDistance);

}  // namespace aero
