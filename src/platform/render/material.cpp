#include "platform/render/material.h"

#include "platform/core/log.h"

namespace aero {

bool checkTextureProperty(const std::string& property, const std::string& where) {
  if (property == kMainTex) return true;
  logErrorOnce(where + ": unknown texture property \"" + property + "\" (materials have only \"" + kMainTex + "\")");
  return false;
}

void Material::setTextureOffset(const std::string& property, Vec2 offset) {
  if (checkTextureProperty(property, "Material")) textureOffset = offset;
}

Vec2 Material::getTextureOffset(const std::string& property) const {
  return checkTextureProperty(property, "Material") ? textureOffset : Vec2(0, 0);
}

void FieldTraits<Material>::read(Material& m, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) throw FieldError("expected a material object, got " + j.dump());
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
      throw FieldError(key + ": " + e.what());
    }
  }
  m = std::move(out);
}

Json FieldTraits<Material>::write(const Material& m) {
  return Json{{"color", FieldTraits<Color>::write(m.color)},
              {"texture", FieldTraits<AssetRef<Texture>>::write(m.texture)},
              {"textureOffset", FieldTraits<Vec2>::write(m.textureOffset)},
              {"textureScale", FieldTraits<Vec2>::write(m.textureScale)},
              {"floats", FieldTraits<FloatProperties>::write(m.floats)},
              {"unlit", m.unlit}};
}

}  // namespace aero
