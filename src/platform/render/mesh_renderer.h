#pragma once
// Draws a mesh at its object's transform with a simple material: colour (times the mesh's
// vertex colours), an optional main texture with offset and scale, named float properties,
// unlit or lit by the scene's lights, ambient and fog. A blob shadow under it is optional.
// Without a mesh, on an object with a Terrain, it draws that terrain's ground (taken when enabled).

#include <vector>

#include "platform/core/object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace aero {

class MeshRenderer : public Behaviour {
 public:
  AssetRef<Mesh> mesh;
  Color color;  // alpha below 1 draws blended, after the opaque meshes
  AssetRef<Texture> texture;
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  FloatProperties floats;
  bool unlit = false;
  bool castShadow = false;  // a dark disc on the ground below, sized by the mesh

  void setFloat(const std::string& property, float value) { floats[property] = value; }
  float getFloat(const std::string& property, float fallback = 0) const;
  bool hasFloat(const std::string& property) const { return floats.count(property) != 0; }
  // Only "_MainTex" has an offset; another name is a logged error.
  void setTextureOffset(std::string_view property, Vec2 offset);
  Vec2 getTextureOffset(std::string_view property) const;

  Material material() const;
  void setMaterial(const Material& m);

  // The mesh's box through the object's transform, as a world box; zero-sized at the object
  // when there is no mesh.
  Bounds worldBounds() const;

  // Enabled renderers on active objects, in the order they became so.
  static const std::vector<MeshRenderer*>& all();

  void onEnable() override;
  void onDisable() override;
};

// The same drawing for an animated character's mesh (the scenes' skinned meshes are static
// poses here).
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace aero
