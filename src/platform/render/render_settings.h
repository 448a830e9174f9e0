#pragma once
// The scene's lighting and sky: ambient light, fog, the sky gradient and the sky material
// (tint, an optional panorama texture and its float properties; "_Rotation" turns the sky
// about the vertical axis, in degrees). The first enabled one on an active object applies;
// without one the defaults below do.

#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/ui/enum_field.h"

namespace aero {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The values the renderer reads; the defaults are those of a scene without settings.
struct SceneLighting {
  Color ambientColor{0.42f, 0.44f, 0.48f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.66f, 0.76f, 0.86f, 1};
  float fogDensity = 0.01f;  // exponential modes, per metre
  float fogStart = 150;      // linear mode, metres from the camera
  float fogEnd = 900;
  Color skyTopColor{0.22f, 0.46f, 0.82f, 1};
  Color skyHorizonColor{0.70f, 0.82f, 0.94f, 1};
  Color skyGroundColor{0.40f, 0.43f, 0.40f, 1};
  bool clouds = true;
  Material skybox;  // colour tints the sky; a texture is a panorama around the horizon
};

class RenderSettings : public Behaviour {
 public:
  using Values = SceneLighting;

  Color ambientColor = Values{}.ambientColor;
  bool fog = Values{}.fog;
  FogMode fogMode = Values{}.fogMode;
  Color fogColor = Values{}.fogColor;
  float fogDensity = Values{}.fogDensity;
  float fogStart = Values{}.fogStart;
  float fogEnd = Values{}.fogEnd;
  Color skyTopColor = Values{}.skyTopColor;
  Color skyHorizonColor = Values{}.skyHorizonColor;
  Color skyGroundColor = Values{}.skyGroundColor;
  bool clouds = Values{}.clouds;
  Material skybox;

  Material& skyMaterial() { return skybox; }
  const Material& skyMaterial() const { return skybox; }
  Values values() const;

  // The one in effect, or nullptr when the scene has none.
  static RenderSettings* current();
  // The values in effect: current()'s, else the defaults.
  static Values effective();

  void onEnable() override;
  void onDisable() override;
};

template <>
struct EnumNames<FogMode> {
  static const std::vector<std::pair<FogMode, const char*>>& list();
};
AERO_ENUM_FIELD(FogMode);

}  // namespace aero
