/*
 * Provides the lighting and sky values that apply to the scene. Components join a shared LiveSet
 * when enabled and leave it when disabled. current() takes the first entry, and effective()
 * returns a copy of its values, or the defaults when the set is empty.
 */
#include "platform/render/render_settings.h"

#include "platform/render/live.h"

namespace aero {

const std::vector<std::pair<FogMode, const char*>>& EnumNames<FogMode>::list() {
  static const std::vector<std::pair<FogMode, const char*>> names = {
      {FogMode::Linear, "Linear"},
      {FogMode::Exponential, "Exponential"},
      {FogMode::ExponentialSquared, "ExponentialSquared"}};
  return names;
}

RenderSettings* RenderSettings::current() {
  const auto& items = LiveSet<RenderSettings>::of().items();
  return items.empty() ? nullptr : items.front();
}

// Copies field by field, so a field added to SceneLighting must also be added here. Otherwise
// effective() reports its default whatever the component holds.
RenderSettings::Values RenderSettings::values() const {
  Values v;
  v.ambientColor = ambientColor;
  v.fog = fog;
  v.fogMode = fogMode;
  v.fogColor = fogColor;
  v.fogDensity = fogDensity;
  v.fogStart = fogStart;
  v.fogEnd = fogEnd;
  v.skyTopColor = skyTopColor;
  v.skyHorizonColor = skyHorizonColor;
  v.skyGroundColor = skyGroundColor;
  v.clouds = clouds;
  v.skybox = skybox;
  return v;
}

RenderSettings::Values RenderSettings::effective() {
  const RenderSettings* c = current();
  // Returned by value, so a caller's copy stays the same if the component changes or is disabled
  // later.
  return c ? c->values() : Values{};
}

void RenderSettings::onEnable() { LiveSet<RenderSettings>::of().add(this); }
void RenderSettings::onDisable() { LiveSet<RenderSettings>::of().remove(this); }

// Lists the same twelve fields that values() copies, so keep the two in step.
AERO_REGISTER(RenderSettings, Behaviour) {
  c.field("ambientColor", &RenderSettings::ambientColor);
  c.field("fog", &RenderSettings::fog);
  c.field("fogMode", &RenderSettings::fogMode);
  c.field("fogColor", &RenderSettings::fogColor);
  c.field("fogDensity", &RenderSettings::fogDensity);
  c.field("fogStart", &RenderSettings::fogStart);
  c.field("fogEnd", &RenderSettings::fogEnd);
  c.field("skyTopColor", &RenderSettings::skyTopColor);
  c.field("skyHorizonColor", &RenderSettings::skyHorizonColor);
  c.field("skyGroundColor", &RenderSettings::skyGroundColor);
  c.field("clouds", &RenderSettings::clouds);
  c.field("skybox", &RenderSettings::skybox);
}

}  // namespace aero
