// The mesh catalogue: well-formed triangle lists, primitive sizes, the procedural models, and
// meshes named by scene data. CPU only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/terrain/terrain.h"
#include "platform/scene/scene_file.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Cross product of two edges of triangle `t`: its direction is the side the winding shows, and its
// length is twice the area. It is left unnormalised so that triangles without area come out near
// zero and callers can skip them.
Vec3 faceCross(const Mesh& m, std::size_t t) {
  const Vec3& a = m.vertices[m.indices[t * 3]].position;
  const Vec3& b = m.vertices[m.indices[t * 3 + 1]].position;
  const Vec3& c = m.vertices[m.indices[t * 3 + 2]].position;
  return glm::cross(b - a, c - a);
}

// Mean of the three corners, a point inside the triangle. The tests use it to check a face away
// from its vertices, where a wrong surface could still agree at the corners.
Vec3 centroid(const Mesh& m, std::size_t t) {
  return (m.vertices[m.indices[t * 3]].position + m.vertices[m.indices[t * 3 + 1]].position +
          m.vertices[m.indices[t * 3 + 2]].position) /
         3.0f;
}

TEST(Meshes, EveryNamedMeshIsAWellFormedTriangleList) {
  std::vector<std::string> names = Mesh::names();
  ASSERT_GE(names.size(), 35u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Mesh* m = Mesh::findAsset(name);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->vertices.empty());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    ASSERT_GT(m->triangleCount(), 0u);
    int wrongWay = 0;
    // Runs before the winding check, which reads vertices through these indices and would go out
    // of bounds on a bad one.
    for (std::uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
    for (const Vertex& v : m->vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      // The small slack allows for rounding, as vertices may lie exactly on the box.
      ASSERT_TRUE(glm::all(glm::greaterThanEqual(v.position, m->bounds.min - 1e-4f)));
      ASSERT_TRUE(glm::all(glm::lessThanEqual(v.position, m->bounds.max + 1e-4f)));
    }
    // The side a triangle shows (its winding) is the side its normals point to.
    for (std::size_t t = 0; t < m->triangleCount(); ++t) {
      // The sum needs no normalising, since only the sign of the dot product below matters.
      Vec3 n = m->vertices[m->indices[t * 3]].normal + m->vertices[m->indices[t * 3 + 1]].normal +
               m->vertices[m->indices[t * 3 + 2]].normal;
      Vec3 c = faceCross(*m, t);
      // A triangle with next to no area has no dependable direction, so it is not counted as
      // wrong.
      if (glm::length(c) > 1e-8f && glm::dot(c, n) < 0) ++wrongWay;
    }
    EXPECT_EQ(wrongWay, 0);
  }
}

// Goes by position and not by the stored normals, so it also catches a mesh whose winding and
// normals are both reversed. It works because these shapes are convex: from the centre, each face
// must look away. A ring would fail it, as its inner faces look towards the middle.
TEST(Meshes, ClosedPrimitivesFaceOutwards) {
  for (const char* name : {"cube", "sphere", "cylinder", "capsule", "cone"}) {
    SCOPED_TRACE(name);
    const Mesh* m = Mesh::findAsset(name);
    ASSERT_NE(m, nullptr);
    Vec3 center = m->bounds.center();
    int inward = 0;
    for (std::size_t t = 0; t < m->triangleCount(); ++t) {
      Vec3 c = faceCross(*m, t);
      if (glm::length(c) < 1e-8f) continue;
      // Zero counts as inward too: the plane of such a face would pass through the centre, which
      // no outer face of these shapes does.
      if (glm::dot(c, centroid(*m, t) - center) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(Meshes, PrimitivesHaveTheirStandardSizes) {
  struct Case {
    const char* name;
    Vec3 min, max;
  };
  // Cylinder and capsule are 2 high and 1 wide, and the plane is 10 by 10. The ring's 1.08 fits a
  // tube of radius 0.08 round a circle of radius 1.
  const Case cases[] = {
      {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"plane", {-5, 0, -5}, {5, 0, 5}},
      {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
      {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"ring", {-1.08f, -1.08f, -0.08f}, {1.08f, 1.08f, 0.08f}},
      {"arrow", {-0.35f, -0.075f, -0.5f}, {0.35f, 0.075f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh* m = Mesh::findAsset(c.name);
    ASSERT_NE(m, nullptr);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m->bounds.min[k], c.min[k], 0.01f);
      EXPECT_NEAR(m->bounds.max[k], c.max[k], 0.01f);
    }
  }
  // The quad is seen from -z, the plane from above.
  for (const Vertex& v : Mesh::findAsset("quad")->vertices) EXPECT_NEAR(v.normal.z, -1, 1e-5f);
  for (const Vertex& v : Mesh::findAsset("plane")->vertices) EXPECT_NEAR(v.normal.y, 1, 1e-5f);
}

// The colour covering the most surface.
std::tuple<int, int, int> dominantColour(const Mesh& m) {
  // Surface per colour, alpha left out. A triangle counts under the colour of its first corner,
  // which suits meshes coloured face by face.
  std::map<std::tuple<int, int, int>, float> area;
  for (std::size_t t = 0; t < m.triangleCount(); ++t) {
    const Vertex& v = m.vertices[m.indices[t * 3]];
    // This adds twice the area, which does not matter because only the largest sum is wanted.
    area[{v.color[0], v.color[1], v.color[2]}] += glm::length(faceCross(m, t));
  }
  // Needs a mesh with at least one triangle: on an empty map max_element returns the end, which
  // must not be read.
  return std::max_element(area.begin(), area.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

TEST(Meshes, TheThirteenAircraftStandOnTheirWheelsAndDifferFromOneAnother) {
  std::vector<std::string> names;
  for (int i = 1; i <= 6; ++i) names.push_back("aircraft_" + std::to_string(i));
  for (int i = 1; i <= 7; ++i) names.push_back("store_aircraft_" + std::to_string(i));
  // One entry per distinct shape: the three sizes in tenths of a unit and the triangle count. Two
  // aircraft collide only if all four numbers agree, so the set is as large as the list when no
  // two look alike in these measures.
  std::set<std::tuple<int, int, int, std::size_t>> shapes;
  std::set<std::tuple<int, int, int>> colours;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Mesh* m = Mesh::findAsset(name);
    ASSERT_NE(m, nullptr);
    Vec3 size = m->bounds.size();
    // The models' origin lies 1.5 above the ground, so an aircraft placed at height 1.5 stands on
    // it.
    EXPECT_NEAR(m->bounds.min.y, -1.5f, 0.02f);  // wheels or floats on the ground
    EXPECT_GT(size.z, 6.0f);                     // nose to tail
    EXPECT_GT(size.x, 6.5f);                     // wing tip to wing tip
    EXPECT_LT(size.x, 20.0f);
    EXPECT_GT(m->bounds.max.z, 2.5f);  // the nose points along +z
    shapes.insert({static_cast<int>(std::lround(size.x * 10)), static_cast<int>(std::lround(size.y * 10)),
                   static_cast<int>(std::lround(size.z * 10)), m->triangleCount()});
    colours.insert(dominantColour(*m));
  }
  EXPECT_EQ(shapes.size(), names.size()) << "two aircraft share a shape";
  // Of the thirteen aircraft at most three may repeat a main colour that another one already has.
  EXPECT_GE(colours.size(), 10u) << "too many aircraft share a main colour";
}

TEST(Meshes, TerrainIsTheSameEveryTimeAndMatchesTerrainHeight) {
  // Builds the model twice from scratch. Asking the catalogue twice would return the same stored
  // mesh, which would then be compared with itself.
  Mesh a = meshes::model("terrain"), b = meshes::model("terrain");
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  float highest = 0;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    ASSERT_EQ(a.vertices[i].position, b.vertices[i].position);
    highest = std::max(highest, a.vertices[i].position.y);
  }
  EXPECT_GT(highest, 30.0f) << "no hills";
  // Every triangle's corners and centroid lie on the height function.
  for (std::size_t t = 0; t < a.triangleCount(); t += 37) {
    Vec3 c = centroid(a, t);
    // The centroid shows that terrainHeight follows the flat triangles: a smooth curve through the
    // same vertices would match at the corners and miss in between.
    EXPECT_NEAR(terrainHeight(c.x, c.z), c.y, 1e-2f) << c.x << ", " << c.z;
    const Vec3& p = a.vertices[a.indices[t * 3]].position;
    EXPECT_NEAR(terrainHeight(p.x, p.z), p.y, 1e-2f);
  }
  // These spots must be exactly level at 0, not just close to it. The second member of each Vec2
  // is the z coordinate.
  for (Vec2 p : {Vec2(0, 0), Vec2(300, -250), Vec2(-400, 100)}) EXPECT_EQ(terrainHeight(p.x, p.y), 0.0f);
}

// The ground mesh of described terrains: on the field's heights, coloured by its bands, water
// where the ground dips below it.
struct TerrainMeshCase {
  // Also used as the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  TerrainDescription d;
};

// GoogleTest finds this by its name and argument type and prints the case's name on failure,
// instead of the raw bytes of the struct.
void PrintTo(const TerrainMeshCase& c, std::ostream* os) { *os << c.name; }

std::vector<TerrainMeshCase> terrainMeshCases() {
  auto make = [](const char* shape, int seed, int resolution, float size) {
    TerrainDescription d;
    d.shape = shape, d.seed = seed, d.resolution = resolution, d.size = size;
    return d;
  };
  TerrainDescription banded = make("valley", 1, 48, 2000);
  // Each band has a colour, a lowest height and a lowest slope, and later bands win. The last
  // one's height of -10000 lies below any ground here, so its slope of 0.15 alone decides where it
  // shows.
  banded.bands = {{rgb(0xff0000)}, {rgb(0x0000ff), 50}, {rgb(0x00ff00), -10000, 0.15f}};
  TerrainDescription sea = make("island", 2, 40, 2000);
  sea.water = true;
  sea.waterLevel = -0.5f;
  return {{"hills", make("hills", 3, 64, 2000)}, {"banded_valley", banded}, {"island_with_water", sea},
          {"coast", make("coast", 0, 32, 2400)}, {"apron", make("apron", 0, 12, 600)}};
}

class TerrainMeshes : public testing::TestWithParam<TerrainMeshCase> {};

TEST_P(TerrainMeshes, LieOnTheFieldAndTakeItsColours) {
  const TerrainField& f = TerrainField::of(GetParam().d);
  Mesh* m = terrainMesh(f);
  ASSERT_NE(m, nullptr);
  // A second request must return the same mesh, not build another one.
  EXPECT_EQ(terrainMesh(f), m) << "one mesh per field";
  EXPECT_EQ(Mesh::findAsset(m->name), m);
  // Searching backwards from position 0 can only match at the start, so a result of 0 means the
  // name begins with this prefix.
  EXPECT_EQ(m->name.rfind("terrain:" + GetParam().d.shape + "#", 0), 0u) << m->name;
  // Two triangles per grid cell, stored before any water: 12 cells a side make 2 * 12 * 12 = 288.
  // The checks below rely on this order to tell ground from water.
  const std::size_t groundTriangles = 2u * f.cells() * f.cells();
  // Stops the test if there are too few triangles, as the unsigned subtraction for the water count
  // below would wrap round to a huge number.
  ASSERT_GE(m->triangleCount(), groundTriangles);
  EXPECT_NEAR(m->bounds.size().x, f.size(), 1e-2f);
  // The odd step takes even- and odd-numbered triangles in turn, so the sample is not limited to
  // one half of the cells.
  for (std::size_t t = 0; t < groundTriangles; t += 7) {
    Vec3 c = centroid(*m, t);
    const Vec3& p = m->vertices[m->indices[t * 3]].position;
    ASSERT_NEAR(f.heightAt(c.x, c.z), c.y, 1e-2f) << c.x << ", " << c.z;
    ASSERT_NEAR(f.heightAt(p.x, p.z), p.y, 1e-2f) << p.x << ", " << p.z;
    // The colour is the band's for the triangle's height and slope, give or take the jitter.
    Vec3 n = glm::normalize(faceCross(*m, t));
    // Slope is 1 minus the upward part of the unit normal: 0 on level ground, 1 on a vertical
    // wall, and 0.5 for a face tilted by 60 degrees.
    Color want = f.colorAt(c.y, 1 - std::abs(n.y));
    const auto* got = m->vertices[m->indices[t * 3]].color;
    // Compares the green channel only, within 0.05, or about 13 steps of 255. The wanted value is
    // clamped because a stored byte cannot go outside 0 to 1.
    ASSERT_NEAR(got[1] / 255.0f, std::clamp(want.g, 0.0f, 1.0f), 0.05f) << "triangle " << t << " at height " << c.y;
  }
  // Water: flat quads at the water level over the cells below it, and only then.
  const std::size_t water = m->triangleCount() - groundTriangles;
  EXPECT_EQ(water > 0, GetParam().d.water);
  for (std::size_t t = groundTriangles; t < m->triangleCount(); ++t)
    ASSERT_NEAR(centroid(*m, t).y, GetParam().d.waterLevel, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TerrainMeshes, testing::ValuesIn(terrainMeshCases()),
                         [](const testing::TestParamInfo<TerrainMeshCase>& i) { return std::string(i.param.name); });

TEST(Meshes, BandsColourTheGroundByHeightAndSlope) {
  TerrainDescription d;
  d.shape = "valley";
  d.seed = 1;
  d.resolution = 48;
  d.bands = {{rgb(0xff0000)}, {rgb(0x0000ff), 50}, {rgb(0x00ff00), -10000, 0.15f}};
  const TerrainField& f = TerrainField::of(d);
  // At height 0 and without slope only the first band covers the spot, as the second starts at 50
  // and the third needs a slope of 0.15.
  EXPECT_EQ(f.colorAt(0, 0), rgb(0xff0000));
  // 80 is above 50 and 0.05 is below 0.15, so the second band wins and the third does not apply.
  EXPECT_EQ(f.colorAt(80, 0.05f), rgb(0x0000ff));
  EXPECT_EQ(f.colorAt(80, 0.6f), rgb(0x00ff00)) << "the last band that covers a spot wins";
  EXPECT_EQ(f.colorAt(10, 0.6f), rgb(0x00ff00));
  // All three show on the valley's floor, walls and cliffs.
  std::set<std::tuple<int, int, int>> seen;
  // Reduces each vertex colour to three yes-or-no flags, so slightly varied shades still count as
  // pure red, green or blue.
  for (const Vertex& v : terrainMesh(f)->vertices)
    seen.insert({v.color[0] > 200, v.color[1] > 200, v.color[2] > 200});
  EXPECT_TRUE(seen.count({1, 0, 0}) && seen.count({0, 0, 1}) && seen.count({0, 1, 0}));
}

TEST(Meshes, RunwayCarriesWhiteMarkingsOnDarkAsphalt) {
  const Mesh* m = Mesh::findAsset("runway");
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->bounds.size().x, 40, 0.5f);
  EXPECT_NEAR(m->bounds.size().z, 800, 0.5f);
  int white = 0, dark = 0;
  for (const Vertex& v : m->vertices) {
    // Mean of the three colour bytes. Values from 90 to 220 count as neither marking nor asphalt,
    // so in-between shades do not blur the two counts.
    int lum = (v.color[0] + v.color[1] + v.color[2]) / 3;
    if (lum > 220) {
      ++white;
      // Markings level with the asphalt would fight with it for the same depth, so they must lie a
      // little higher.
      EXPECT_GT(v.position.y, 0.0f) << "markings sit on the asphalt";
    } else if (lum < 90) {
      ++dark;
    }
  }
  EXPECT_GT(white, 200);
  EXPECT_GT(dark, 20);
}

TEST(Meshes, AddingUnderAnExistingNameKeepsTheMeshAddress) {
  MeshBuilder b;
  b.box({0, 0, 0}, {1, 2, 3}, {1, 0, 0, 1});
  // The name given to add() replaces the one given to build(), as the last check of this test
  // shows.
  Mesh* first = Mesh::add("test_box", b.build("x"));
  // Copied before the second add(), which updates this same object in place.
  std::uint64_t v = first->version();
  EXPECT_TRUE(Mesh::exists("test_box"));
  EXPECT_EQ(Mesh::findAsset("test_box"), first);
  EXPECT_NEAR(first->bounds.size().z, 3, 1e-5f);
  b.box({0, 0, 0}, {4, 4, 4}, {1, 0, 0, 1});
  Mesh* second = Mesh::add("test_box", b.build("y"));
  // Code that kept the first pointer must see the new shape through it, and the raised version
  // tells it to refresh what it derived from the old one.
  EXPECT_EQ(second, first);
  EXPECT_GT(second->version(), v);
  EXPECT_NEAR(second->bounds.size().z, 4, 1e-5f);
  EXPECT_EQ(second->name, "test_box");
}

TEST(Meshes, MirroredPartsKeepFacingOutwards) {
  // A box built through a mirroring transform must not turn inside out.
  MeshBuilder b;
  // A scale of -1 along x reverses the winding of each triangle, so the builder has to turn the
  // corner order back. The box ends up centred on (2, 0, 0), the point the loop below measures
  // from.
  b.pushTRS({2, 0, 0}, {0, 0, 0}, {-1, 1, 1});
  b.box({0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
  b.pop();
  Mesh m = b.build("mirrored");
  for (std::size_t t = 0; t < m.triangleCount(); ++t)
    EXPECT_GT(glm::dot(faceCross(m, t), centroid(m, t) - Vec3(2, 0, 0)), 0);
}

class MeshSceneData : public EngineTest {};

// A known mesh name loads cleanly, and an unknown one is an error of the load itself rather than
// an object that silently draws nothing.
TEST_F(MeshSceneData, ScenesNameMeshesAndUnknownNamesFailToLoad) {
  auto ok = buildSceneText(R"({"objects": [{"name": "Plane", "components": [
      {"class": "MeshRenderer", "mesh": "aircraft_2", "color": [1, 0.5, 0]}]}]})", "ok.json", "Ok", 0);
  EXPECT_TRUE(ok.ok());
  auto bad = buildSceneText(R"({"objects": [{"name": "Plane", "components": [
      {"class": "MeshRenderer", "mesh": "aircraft_99"}]}]})", "bad.json", "Bad", 0);
  ASSERT_FALSE(bad.ok());
  std::string all;
  for (auto& e : bad.errors) all += e;
  // The message must give the kind of asset, the wrong name and the object that uses it.
  EXPECT_NE(all.find("Mesh"), std::string::npos) << all;
  EXPECT_NE(all.find("aircraft_99"), std::string::npos) << all;
  EXPECT_NE(all.find("Plane"), std::string::npos) << all;
}


TEST(Meshes, AnAircraftSplitsIntoABodyAndAGearThatMakeTheWhole) {
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "aircraft_" + std::to_string(i);
    SCOPED_TRACE(name);
    const Mesh* whole = Mesh::findAsset(name);
    const Mesh* body = Mesh::findAsset(name + "_body");
    const Mesh* gear = Mesh::findAsset(name + "_gear");
    ASSERT_TRUE(whole && body && gear);
    // The counts must add up exactly, so a triangle that is lost or put in both parts shows here.
    EXPECT_EQ(body->triangleCount() + gear->triangleCount(), whole->triangleCount());
    EXPECT_GT(gear->triangleCount(), 0u);
    // The gear reaches the same lowest point as the whole aircraft, so hiding it takes the wheels
    // away while the body stays in place.
    EXPECT_NEAR(gear->bounds.min.y, -1.5f, 0.02f);  // the wheels are in the gear
    EXPECT_GT(body->bounds.min.y, -1.4f);           // and not in the body
  }
  // The suffixes work only on aircraft that exist, and only for the known parts. Other names give
  // null.
  EXPECT_EQ(Mesh::findAsset("aircraft_9_body"), nullptr);
  EXPECT_EQ(Mesh::findAsset("aircraft_1_wing"), nullptr);
}

}  // namespace
}  // namespace aero::test

