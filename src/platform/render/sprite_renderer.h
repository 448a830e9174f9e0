#pragma once
// A sprite in the world: a quad of `size` metres at the object's transform, in its x-y plane
// (seen from its -z side, as a quad mesh is) or turned to face the camera (billboard). The
// sprite name draws as for UI images: a texture, or a plain colour.

#include <string>
#include <vector>

#include "platform/core/object.h"

namespace aero {

class SpriteRenderer : public Behaviour {
 public:
  std::string sprite;
  Color color;
  Vec2 size{1, 1};  // metres, before the transform's scale
  bool billboard = false;
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;  // among sprites at the same distance, higher draws later

  static const std::vector<SpriteRenderer*>& all();
  void onEnable() override;
  void onDisable() override;
};

}  // namespace aero
