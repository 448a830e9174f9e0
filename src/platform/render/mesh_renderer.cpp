/*
 * Holds a renderer's look in plain fields, exchanges it as a Material value and works out its
 * world box. Enabling first fills an unnamed mesh from the object's terrain and then joins the
 * live set behind all(); disabling leaves that set. Texture offset calls check the property name
 * before they touch the one stored offset.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/live.h"
#include "platform/terrain/terrain.h"

namespace aero {

float MeshRenderer::getFloat(const std::string& property, float fallback) const {
  auto it = floats.find(property);
  return it == floats.end() ? fallback : it->second;
}

void MeshRenderer::setTextureOffset(std::string_view property, Vec2 offset) {
  if (checkTextureProperty(property, [this] { return "MeshRenderer on " + object()->path(); }))
    textureOffset = offset;
}

Vec2 MeshRenderer::getTextureOffset(std::string_view property) const {
  return checkTextureProperty(property, [this] { return "MeshRenderer on " + object()->path(); }) ? textureOffset
                                                                                                  : Vec2(0, 0);
}

Material MeshRenderer::material() const {
  Material m;
  m.color = color;
  m.texture = texture;
  m.textureOffset = textureOffset;
  m.textureScale = textureScale;
  m.floats = floats;
  m.unlit = unlit;
  return m;
}

// The mesh and castShadow are not part of a Material, so they keep their values here.
void MeshRenderer::setMaterial(const Material& m) {
  color = m.color;
  texture = m.texture;
  textureOffset = m.textureOffset;
  textureScale = m.textureScale;
  floats = m.floats;
  unlit = m.unlit;
}

Bounds MeshRenderer::worldBounds() const {
  Mat4 m = transform()->localToWorld();
  const Mesh* me = mesh.get();
  if (!me) {
    Vec3 p(m[3]);
    return {p, p};
  }
  Vec3 lo(0), hi(0);
  // The bits of i pick the corner: i = 5 takes max x, min y and max z. A rotation can make any of
  // the eight the outermost, so transforming just min and max would not do.
  for (int i = 0; i < 8; ++i) {
    Vec3 c{i & 1 ? me->bounds.max.x : me->bounds.min.x, i & 2 ? me->bounds.max.y : me->bounds.min.y,
           i & 4 ? me->bounds.max.z : me->bounds.min.z};
    Vec3 w(m * Vec4(c, 1));
    // The first corner seeds both limits; starting from zero would stretch the box to the world
    // origin.
    lo = i ? glm::min(lo, w) : w;
    hi = i ? glm::max(hi, w) : w;
  }
  return {lo, hi};
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return LiveSet<MeshRenderer>::of().items(); }

void MeshRenderer::onEnable() {
  // A mesh that already has a name wins over the terrain's.
  if (mesh.name.empty())
    if (const Terrain* t = getComponent<Terrain>()) mesh.name = terrainMesh(t->field())->name;
  LiveSet<MeshRenderer>::of().add(this);
}
void MeshRenderer::onDisable() { LiveSet<MeshRenderer>::of().remove(this); }

AERO_REGISTER(MeshRenderer, Behaviour) {
  c.field("mesh", &MeshRenderer::mesh);
  c.field("color", &MeshRenderer::color);
  c.field("texture", &MeshRenderer::texture);
  c.field("textureOffset", &MeshRenderer::textureOffset);
  c.field("textureScale", &MeshRenderer::textureScale);
  c.field("floats", &MeshRenderer::floats);
  c.field("unlit", &MeshRenderer::unlit);
  c.field("castShadow", &MeshRenderer::castShadow);
}

AERO_REGISTER(SkinnedMeshRenderer, MeshRenderer) {}

}  // namespace aero
