#pragma once
// A material's values: colour, main texture with its offset and scale, named float properties
// (a sky's "_Rotation", say) and whether light and fog apply. Mesh renderers carry these as
// their own fields; a Material value can be held by a component (a costume to switch to) and
// applied with MeshRenderer::setMaterial.
//
// Scene data: {"color": [1, 0, 0], "texture": "water", "textureOffset": [0, 0.5],
//              "textureScale": [4, 4], "floats": {"_Rotation": 0}, "unlit": false}

#include <map>
#include <string>
#include <string_view>

#include "platform/core/assets.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/render/texture.h"

namespace aero {

// Named float properties; scene data writes an object of numbers.
using FloatProperties = std::map<std::string, float>;

template <>
struct FieldTraits<FloatProperties> {
  static FieldType type() { return {FieldKind::Array, {}, std::make_shared<FieldType>(FieldTraits<float>::type())}; }
  static void read(FloatProperties& v, const Json& j, LoadContext&) {
    if (!j.is_object()) throw FieldError("expected an object of named numbers, got " + j.dump());
    FloatProperties out;
    for (auto& [key, value] : j.items()) {
      if (!value.is_number()) throw FieldError("\"" + key + "\": expected a number, got " + value.dump());
      out[key] = value.get<float>();
    }
    v = std::move(out);
  }
  static Json write(const FloatProperties& v) {
    Json out = Json::object();
    for (auto& [k, f] : v) out[k] = f;
    return out;
  }
};

// The main texture's property name, as materials name it.
inline constexpr const char* kMainTex = "_MainTex";

struct Material {
  Color color;
  AssetRef<Texture> texture;
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  FloatProperties floats;
  bool unlit = false;

  void setFloat(const std::string& property, float value) { floats[property] = value; }
  float getFloat(const std::string& property, float fallback = 0) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
  }
  bool hasFloat(const std::string& property) const { return floats.count(property) != 0; }
  // Only the main texture ("_MainTex") has an offset; another name is a logged error.
  void setTextureOffset(std::string_view property, Vec2 offset);
  Vec2 getTextureOffset(std::string_view property) const;
  bool operator==(const Material& o) const {
    return color == o.color && texture.name == o.texture.name && textureOffset == o.textureOffset &&
           textureScale == o.textureScale && floats == o.floats && unlit == o.unlit;
  }
};

template <>
struct FieldTraits<Material> {
  static FieldType type() { return {FieldKind::String, "Material", {}}; }
  static void read(Material& m, const Json& j, LoadContext& ctx);
  static Json write(const Material& m);
};

// Shared by the components with material fields: the texture-offset property check.
// The one texture property materials have: true for it; any other is logged once, naming
// `where()` (built only then: offsets are set every frame).
void reportTextureProperty(std::string_view property, const std::string& where);
template <class Where>
bool checkTextureProperty(std::string_view property, Where&& where) {
  if (property == kMainTex) return true;
  reportTextureProperty(property, where());
  return false;
}

}  // namespace aero
