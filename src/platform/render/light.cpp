/*
 * Names the light types and fields for scene data, and keeps the process-wide list of live lights
 * in step as lights are enabled and disabled.
 */
#include "platform/render/light.h"

#include "platform/render/live.h"

namespace aero {

const std::vector<std::pair<Light::Type, const char*>>& EnumNames<Light::Type>::list() {
  static const std::vector<std::pair<Light::Type, const char*>> names = {
      {Light::Type::Directional, "Directional"}, {Light::Type::Point, "Point"}, {Light::Type::Spot, "Spot"}};
  return names;
}

const std::vector<Light*>& Light::all() { return LiveSet<Light>::of().items(); }
// LiveSet ignores a second add, so each light is listed once.
void Light::onEnable() { LiveSet<Light>::of().add(this); }
void Light::onDisable() { LiveSet<Light>::of().remove(this); }

AERO_REGISTER(Light, Behaviour) {
  c.field("type", &Light::type);
  c.field("color", &Light::color);
  c.field("intensity", &Light::intensity);
  c.field("range", &Light::range);
  c.field("spotAngle", &Light::spotAngle);
}

}  // namespace aero
