#pragma once
// Textures by name: the game's generated images (UI shapes, the stick knob, ground patterns,
// particle puffs) and PNG files under assets/textures/ or the resources folder, decoded on
// the CPU on first use. Scene data names them through the "Texture" asset kind. The renderer
// uploads them to GL; nothing here needs a window.
//
// Generated: "white", "checker", "circle", "soft", "ring", "rounded", "panel", "button", "knob"
// and "handle" (the stick knob), "star", "arrow", "lock", "check", "cross", "gradient",
// "stripes", "plane", "water", "grass", "asphalt", "clouds", "smoke".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace aero {

class Texture {
 public:
  static constexpr const char* kAssetKind = "Texture";
  // Generated or loaded on first use; nullptr when no such texture exists.
  static Texture* findAsset(const std::string& name);
  static bool exists(const std::string& name);
  static const std::vector<std::string>& generatedNames();
  // Adds or replaces a texture (RGBA8, rows bottom to top); the address stays the same.
  static Texture* add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba);

  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows bottom to top
  bool repeat = true;              // wraps (ground patterns) or clamps (shapes)
  // UI drawing: a border in texture pixels (left, bottom, right, top) that keeps its size while
  // the middle stretches (nine-slice). All zero: stretched whole.
  Vec4 border{0, 0, 0, 0};

  bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
  Color at(int x, int y) const;
  std::uint64_t version() const { return version_; }

 private:
  friend struct TextureAccess;
  std::uint64_t version_ = 1;
};

// One level of a texture's mipmap chain (RGBA8, rows bottom to top).
struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
// The levels below level 0, each halving the one above (sizes round down, never below 1) by
// averaging the texels it covers, down to 1x1. Built on the CPU: a software GL makes mipmaps by
// drawing, which costs a shader compile on the first texture and a draw per level.
std::vector<MipLevel> mipChain(const Texture& texture);

// What a UI sprite name (Image.sprite, ScreenRect.texture) draws: a texture, or a plain colour.
// Empty names and names of no texture draw plain (white, tinted by the element's colour);
// "#rrggbb" or "#rrggbbaa", and names given a colour with setSpriteColor, draw that colour.
struct SpriteLook {
  Texture* texture = nullptr;
  Color tint{1, 1, 1, 1};
};
SpriteLook spriteLook(const std::string& name);
void setSpriteColor(const std::string& name, const Color& color);

}  // namespace aero
