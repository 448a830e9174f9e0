// Levels of detail: the clustered copies of the catalogue's meshes, the choice between them by
// size on screen, and far meshes drawn from their copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "platform/render/camera.h"
#include "platform/render/mesh_lod.h"
#include "platform/render/renderer.h"
#include "render/render_fixture.h"

namespace aero::test {
namespace {

float triangleArea(const Mesh& m, std::size_t t) {
  const Vec3& a = m.vertices[m.indices[t * 3]].position;
  const Vec3& b = m.vertices[m.indices[t * 3 + 1]].position;
  const Vec3& c = m.vertices[m.indices[t * 3 + 2]].position;
  return glm::length(glm::cross(b - a, c - a)) * 0.5f;
}

std::uint32_t colorOf(const Vertex& v) {
  return std::uint32_t(v.color[0]) | std::uint32_t(v.color[1]) << 8 | std::uint32_t(v.color[2]) << 16 |
         std::uint32_t(v.color[3]) << 24;
}

// On a grid far finer than any detail nothing moves: every triangle with an area stays.
TEST(MeshLods, AFineGridKeepsEveryTriangleWithAnArea) {
  for (const std::string& name : Mesh::names()) {
    SCOPED_TRACE(name);
    const Mesh& m = *Mesh::findAsset(name);
    std::size_t withArea = 0;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) withArea += triangleArea(m, t) > 1e-7f ? 1 : 0;
    EXPECT_EQ(clusteredMesh(m, 1 << 20).triangleCount(), withArea);
  }
}

// Coarse copies: fewer triangles, no corner outside the mesh's box, each triangle in a colour of
// the mesh, and the corners of one cell at one place (so no crack between faces opens).
TEST(MeshLods, CoarseCopiesAreSmallerStayInTheBoxKeepColoursAndShareCellCorners) {
  for (const char* name : {"car", "bus", "tree", "ring", "sphere", "aircraft_1", "control_tower"}) {
    const Mesh& m = *Mesh::findAsset(name);
    std::set<std::uint32_t> colours;
    for (const Vertex& v : m.vertices) colours.insert(colorOf(v));
    for (int cells : {12, 6}) {
      SCOPED_TRACE(std::string(name) + " on " + std::to_string(cells) + " cells");
      const Mesh c = clusteredMesh(m, cells);
      ASSERT_FALSE(c.indices.empty());
      EXPECT_LT(c.triangleCount(), m.triangleCount());
      EXPECT_EQ(c.doubleSided, m.doubleSided);
      const Vec3 slack(1e-4f);
      std::map<std::tuple<float, float, float>, int> seen;
      for (std::uint32_t i : c.indices) {
        ASSERT_LT(i, c.vertices.size());
        const Vertex& v = c.vertices[i];
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, m.bounds.min - slack)) &&
                    glm::all(glm::lessThanEqual(v.position, m.bounds.max + slack)));
        EXPECT_TRUE(colours.count(colorOf(v))) << "a colour the mesh does not have";
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-3);
      }
      // Distinct positions never closer than a cell's side: two corners of one cell would be at
      // one place, so near twins mean a cell split in two.
      const Vec3 size = m.bounds.size();
      const float side = std::max({size.x, size.y, size.z}) / static_cast<float>(cells);
      std::vector<Vec3> places;
      for (const Vertex& v : c.vertices)
        if (std::none_of(places.begin(), places.end(), [&](const Vec3& p) { return p == v.position; }))
          places.push_back(v.position);
      for (std::size_t a = 0; a < places.size(); ++a)
        for (std::size_t b = a + 1; b < places.size(); ++b)
          EXPECT_GT(glm::length(places[a] - places[b]), side * 1e-3f) << "two places of one cell";
    }
  }
}

// The choice: the coarsest copy whose cells stay within kMaxCellPixels on screen.
TEST(MeshLods, TheCoarsestCopyWhoseCellsStayWithinOnePixelAndAHalfIsPicked) {
  const Mesh& bus = *Mesh::findAsset("bus");
  const MeshLods lods(bus);
  ASSERT_EQ(lods.levels(), 3u) << "the bus has a copy on each grid";
  const Vec3 size = bus.bounds.size();
  // Screen radius for the box's longest side to cover `side` pixels.
  const float perSide = bus.bounds.radius() / std::max({size.x, size.y, size.z});
  const struct {
    float sidePixels;
    const Mesh* expected;
  } cases[] = {
      {400, &bus},           {37, &bus},            {35, &lods.level(0)}, {19, &lods.level(0)},
      {17, &lods.level(1)},  {10, &lods.level(1)},  {8.5f, &lods.level(2)}, {2, &lods.level(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sidePixels);
    EXPECT_EQ(&lods.pick(c.sidePixels * perSide), c.expected);
    EXPECT_EQ(MeshLods::mayCoarsen(bus, c.sidePixels * perSide), c.expected != &bus);
  }
  // A mesh of a few triangles has no copies and is never coarsened.
  const Mesh& cube = *Mesh::findAsset("cube");
  EXPECT_EQ(MeshLods(cube).levels(), 0u);
  EXPECT_FALSE(MeshLods::mayCoarsen(cube, 0.5f));
}

using FarMeshes = RenderTest;

// The same bus drawn near and far: far, fewer triangles go to the rasteriser, and it still
// shows; near again, all of them.
TEST_F(FarMeshes, AreDrawnFromTheirCoarseCopies) {
  Object* cam = make("Camera");
  auto* c = cam->addComponent<Camera>();
  c->clearFlags = Camera::ClearFlags::SolidColor;
  c->clearColor = {0, 0, 0, 1};
  c->farClip = 2000;
  Object* bus = meshObject("Bus", "bus", {0, 0, 20}, {1, 1, 1, 1});
  bus->transform()->setEulerAngles({0, 90, 0});  // side on
  const std::uint64_t all = Mesh::findAsset("bus")->triangleCount();
  const auto lit = [](const PixelBuffer& px) {
    return countPixels(px, 0, 0, px.width, px.height, [](const Color& p) { return p.r > 0.2f || p.g > 0.2f || p.b > 0.2f; });
  };
  EXPECT_GT(lit(frame()), 1000);
  EXPECT_EQ(Renderer::get().stats().triangles, all);
  bus->transform()->setPosition({0, 0, 150});
  EXPECT_GT(lit(frame()), 30) << "a far bus still shows (about 47 pixels of it)";
  EXPECT_EQ(Renderer::get().stats().meshInstances, 1);
  EXPECT_LT(Renderer::get().stats().triangles, all / 2);
  bus->transform()->setPosition({0, 0, 20});
  frame();
  EXPECT_EQ(Renderer::get().stats().triangles, all);
}

}  // namespace
}  // namespace aero::test
