#pragma once
// Lights. Directional lights shine along their object's forward axis (the brightest one is the
// sun of the lit shader); point and spot lights reach `range` metres, spots within `spotAngle`
// degrees (full cone) around their forward axis. The renderer uses the four nearest point or
// spot lights per camera.

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/enum_field.h"

namespace aero {

class Light : public Behaviour {
 public:
  enum class Type { Directional, Point, Spot };

  Type type = Type::Directional;
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;

  // Enabled lights on active objects, in the order they became so.
  static const std::vector<Light*>& all();

  void onEnable() override;
  void onDisable() override;
};

template <>
struct EnumNames<Light::Type> {
  static const std::vector<std::pair<Light::Type, const char*>>& list();
};
AERO_ENUM_FIELD(Light::Type);

}  // namespace aero
