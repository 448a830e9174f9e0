/*
 * Reads and writes material values as JSON and guards the texture-offset accessors, which accept
 * one property name. A bad property name is logged and the call carries on with a harmless result,
 * whereas bad scene data throws a FieldError.
 */
#include "platform/render/material.h"

#include "platform/core/log.h"

namespace aero {

void reportTextureProperty(std::string_view property, const std::string& where) {
  logErrorOnce(where + ": unknown texture property \"" + std::string(property) + "\" (materials have only \"" +
               kMainTex + "\")");
}

namespace {
std::string materialWhere() { return "Material"; }
}  // namespace

// Any other name leaves the offset as it was; the getter then answers (0, 0).
void Material::setTextureOffset(std::string_view property, Vec2 offset) {
  if (checkTextureProperty(property, materialWhere)) textureOffset = offset;
}

Vec2 Material::getTextureOffset(std::string_view property) const {
  return checkTextureProperty(property, materialWhere) ? textureOffset : Vec2(0, 0);
}

void FieldTraits<Material>::read(Material& m, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected a material object, got " + j.dump());
  // Filled apart from m, so a throw halfway leaves m untouched. Keys absent from the JSON take
  // Material's defaults, not m's earlier values.
  Material out;
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "color") {
        FieldTraits<Color>::read(out.color, value, ctx);
      } else if (key == "texture") {
        FieldTraits<AssetRef<Texture>>::read(out.texture, value, ctx);
      } else if (key == "textureOffset") {
        FieldTraits<Vec2>::read(out.textureOffset, value, ctx);
      } else if (key == "textureScale") {
        FieldTraits<Vec2>::read(out.textureScale, value, ctx);
      } else if (key == "floats") {
        FieldTraits<FloatProperties>::read(out.floats, value, ctx);
      } else if (key == "unlit") {
        FieldTraits<bool>::read(out.unlit, value, ctx);
      } else {
        throw FieldError("unknown key (materials have color, texture, textureOffset, textureScale, floats, unlit)");
      }
    } catch (const FieldError& e) {
      // Puts the key in front of the nested message, as in: floats: "a": expected a number, got
      // "x".
      throw FieldError(key + ": " + e.what());
    }
  }
  m = std::move(out);
}

// Writes defaults too; read accepts every key written here.
Json FieldTraits<Material>::write(const Material& m) {
  return Json{{"color", FieldTraits<Color>::write(m.color)},
              {"texture", FieldTraits<AssetRef<Texture>>::write(m.texture)},
              {"textureOffset", FieldTraits<Vec2>::write(m.textureOffset)},
              {"textureScale", FieldTraits<Vec2>::write(m.textureScale)},
              {"floats", FieldTraits<FloatProperties>::write(m.floats)},
              {"unlit", m.unlit}};
}

}  // namespace aero
