// Large meshes in parts: the parts hold exactly the mesh's triangles, and those out of view are
// not drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

#include "platform/render/camera.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/renderer.h"
#include "render/render_fixture.h"

namespace aero::test {
namespace {

using Corners = std::array<std::array<float, 3>, 3>;

// Each triangle of `m` by its corners' positions, counted.
std::map<Corners, int> triangles(const Mesh& m) {
  std::map<Corners, int> out;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Corners c;
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = m.vertices[m.indices[t + k]].position;
      c[k] = {p.x, p.y, p.z};
    }
    ++out[c];
  }
  return out;
}

TEST(MeshChunks, ThePartsHoldEveryTriangleOnceWithTheirOwnBounds) {
  for (const char* name : {"terrain", "water", "runway", "sphere"}) {
    SCOPED_TRACE(name);
    const Mesh& m = *Mesh::findAsset(name);
    const std::vector<Mesh> parts = meshChunks(m, 8);
    ASSERT_FALSE(parts.empty());
    EXPECT_LE(parts.size(), 64u);
    std::map<Corners, int> together;
    for (const Mesh& p : parts) {
      EXPECT_FALSE(p.indices.empty());
      EXPECT_EQ(p.doubleSided, m.doubleSided);
      for (std::uint32_t i : p.indices) ASSERT_LT(i, p.vertices.size());
      for (const Vertex& v : p.vertices) {
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, p.bounds.min)) &&
                    glm::all(glm::lessThanEqual(v.position, p.bounds.max)));
      }
      for (auto& [corners, n] : triangles(p)) together[corners] += n;
    }
    EXPECT_EQ(together, triangles(m));
  }
  // The field of a level is cut into small parts.
  EXPECT_GE(meshChunks(*Mesh::findAsset("terrain"), 8).size(), 32u);
}

using LargeMeshes = RenderTest;

// Looking at one corner of the terrain from close by, only the parts in view are drawn.
TEST_F(LargeMeshes, AreDrawnOnlyWhereInView) {
  const Mesh& terrain = *Mesh::findAsset("terrain");
  ASSERT_GE(terrain.triangleCount(), kChunkedMeshTriangles);
  Object* cam = make("Camera");
  cam->addComponent<Camera>()->farClip = 5000;
  meshObject("Terrain", "terrain", {0, 0, 0}, {1, 1, 1, 1}, false);
  cam->transform()->setPosition({0, 600, 0});
  cam->transform()->lookAt({0, 0, 0});  // straight down onto the middle: a patch of the field
  frame();
  const std::uint64_t seen = Renderer::get().stats().triangles;
  EXPECT_GT(seen, 0u);
  EXPECT_LT(seen, terrain.triangleCount() / 2);
  cam->transform()->setPosition({0, 20000, 0});  // from far above, all of it
  cam->getComponent<Camera>()->farClip = 50000;
  frame();
  EXPECT_EQ(Renderer::get().stats().triangles, terrain.triangleCount());
}

}  // namespace
}  // namespace aero::test
