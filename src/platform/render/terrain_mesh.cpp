// The ground of a terrain field as a flat-shaded mesh.
#include <string>

#include "platform/render/mesh.h"
#include "platform/terrain/terrain.h"

namespace aero {

namespace meshes {

// Vertices lie on a square grid centred on the origin, x growing with j and z with i. The loops
// read corner i + 1, j + 1, so gridHeight is asked for indices 0 to cells inclusive.
Mesh terrain(const TerrainField& f) {
  MeshBuilder b;
  const int cells = f.cells();
  const float cell = f.cell(), half = f.size() / 2;
  auto pos = [&](int i, int j) { return Vec3(-half + j * cell, f.gridHeight(i, j), -half + i * cell); };
  auto jittered = [](Color c, float jitter) {
    c.r += jitter, c.g += jitter, c.b += jitter;
    return c;
  };
  // One colour per triangle: the mean corner height and the steepness choose it. 1 - |n.y| is 0 on
  // level ground and 1 on a vertical face, and the abs makes the winding irrelevant.
  auto shade = [&](const Vec3& a, const Vec3& b2, const Vec3& c) {
    float h = (a.y + b2.y + c.y) / 3;
    Vec3 n = glm::normalize(glm::cross(b2 - a, c - a));
    float jitter = latticeHash(static_cast<int>(a.x * 7 + c.z), static_cast<int>(a.z * 3 + b2.x)) * 0.08f - 0.04f;
    return jittered(f.colorAt(h, 1 - std::abs(n.y)), jitter);
  };
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      Vec3 p00 = pos(i, j), p10 = pos(i + 1, j), p11 = pos(i + 1, j + 1), p01 = pos(i, j + 1);
      // Split along (i, j)-(i+1, j+1), as the field interpolates.
      b.triangle(p00, p10, p11, shade(p00, p10, p11));
      b.triangle(p00, p11, p01, shade(p00, p11, p01));
    }
  if (f.description().water) {
    // A water quad over every cell that dips below the surface; the ground above it hides the rest.
    const float level = f.description().waterLevel;
    for (int i = 0; i < cells; ++i)
      for (int j = 0; j < cells; ++j) {
        // A cell gets water only when at least one corner lies below the level.
        float lowest = std::min(std::min(f.gridHeight(i, j), f.gridHeight(i + 1, j)),
                                std::min(f.gridHeight(i, j + 1), f.gridHeight(i + 1, j + 1)));
        if (lowest >= level) continue;
        Vec3 p00 = pos(i, j), p11 = pos(i + 1, j + 1);
        // The corners run in the same turning direction as the ground triangles, so both face the
        // same way.
        b.quad({p00.x, level, p00.z}, {p00.x, level, p11.z}, {p11.x, level, p11.z}, {p11.x, level, p00.z},
               jittered(rgb(0x2f6fa3), latticeHash(i * 3 + 1, j * 5 + 2) * 0.06f));
      }
  }
  return b.build("terrain");
}

}  // namespace meshes

// A mesh is built once per name. The field's id keeps two fields of the same shape or image apart.
Mesh* terrainMesh(const TerrainField& field) {
  const TerrainDescription& d = field.description();
  std::string name = "terrain:" + (d.image.empty() ? d.shape : d.image) + "#" + std::to_string(field.id());
  if (Mesh::exists(name)) return Mesh::findAsset(name);
  return Mesh::add(name, meshes::terrain(field));
}

}  // namespace aero
