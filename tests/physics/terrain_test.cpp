// The terrain's ground: a height field of the terrain's own grid and heights, for every shape.
#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "physics/fixture.h"
#include "platform/core/assets.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_file.h"
#include "platform/terrain/terrain.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace aero::test {
namespace {

// Checks that the physics ground agrees with the terrain's own height functions, by dropping rays
// and bodies on it and comparing where they meet it with terrainHeight or heightAt. The first
// fixture carries a bare TerrainCollider, which stands for the standard hills; the later ones add
// a Terrain component whose fields form a TerrainDescription, and the collider takes its ground
// from that. Equal descriptions share one TerrainField, so several tests compare addresses as well
// as heights. Bad shapes and images must give one logged error and flat ground, while a bad band
// in scene data fails the build of the scene.
class Terrain : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ground = make("Ground");
    terrain = ground->addComponent<TerrainCollider>();
  }
  Object* ground = nullptr;
  TerrainCollider* terrain = nullptr;
};

TEST_F(Terrain, ARayDownMeetsTheGroundWhereTheModelDrawsIt) {
  // Flat airfield, the ramp up to the hills, the hills themselves, grid points and the middle
  // of cells on both sides of their diagonal.
  const Vec2 points[] = {{0, 0},      {120, -340}, {480, 30},   {-520, 610}, {700, 700},
                         {-812.5f, -31.25f}, {640.2f, -655.9f}, {905.7f, 233.3f}, {-333.3f, 880.1f}};
  // Tracks the highest sample, so that the test can't pass on flat points alone.
  float highest = 0;
  for (Vec2 p : points) {
    SCOPED_TRACE(testing::Message() << "at (" << p.x << ", " << p.y << ")");
    const float want = terrainHeight(p.x, p.y);
    highest = std::max(highest, want);
    RaycastHit hit;
    // From y = 500 a reach of 1000 goes down to -500.
    ASSERT_TRUE(Physics::raycast(Vec3(p.x, 500, p.y), Vec3(0, -1, 0), 1000, hit));
    EXPECT_EQ(hit.collider, terrain);
    EXPECT_EQ(hit.object, ground);
    EXPECT_NEAR(hit.point.y, want, 0.05f);
    EXPECT_GT(hit.normal.y, 0.2f);
  }
  EXPECT_GT(highest, 20) << "the points should include real hills";
  // Beyond the model's square there is no ground.
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast(Vec3(1100, 500, 0), Vec3(0, -1, 0), 1000, hit));
}

TEST_F(Terrain, ABodyFallingOnAHillStopsOnIt) {
  const float x = 700, z = 700, h = terrainHeight(x, z);
  // Guards the choice of the point: on low, flat ground the test would say nothing about hills.
  ASSERT_GT(h, 10);
  // The centre starts 6 above the ground and would rest near h + 0.5 on level ground. The lower
  // bound of h - 0.6 leaves about 1.1 for slipping down the slope, and the upper bound shows that
  // the rock moved at all.
  Rigidbody* rock = sphereBody("Rock", Vec3(x, h + 6, z), 0.5f);
  ContactLog* contacts = log(rock);
  steps(150);
  EXPECT_GT(rock->transform()->position().y, h - 0.6f) << "it fell through the hill";
  EXPECT_LT(rock->transform()->position().y, h + 6) << "it never fell";
  EXPECT_GE(contacts->count("collision-enter", "Ground"), 1);
}

TEST_F(Terrain, ABoxPutIntoAHillsideTouchesIt) {
  // A box moved by its transform (as the flight controller moves the aircraft) into the slope.
  const float x = 640, z = 640, h = terrainHeight(x, z);
  Rigidbody* crate = boxBody("Crate", Vec3(x, h + 20, z), Vec3(9, 2.2f, 7.5f));
  // Without gravity the crate stays where the transform puts it, so a contact can come from the
  // placement alone and not from a fall.
  crate->useGravity = false;
  crate->mass = 1200;
  crate->getComponent<BoxCollider>()->center = {0, 0.1f, 0};  // off the body's origin
  ContactLog* contacts = log(crate);
  // Runs steps high above the slope first, to show that there is no contact before the move.
  steps(2);
  EXPECT_EQ(contacts->count("collision-enter", "Ground"), 0);
  // With the collider's centre 0.1 up and a half height of 1.1, the underside is at h + 0.5 + 0.1
  // - 1.1 = h - 0.5, half a unit into the ground at the middle.
  crate->transform()->setPosition({x, h + 0.5f, z});
  steps(3);
  EXPECT_GE(contacts->count("collision-enter", "Ground"), 1);
}

TEST_F(Terrain, UnderABodyItTakesNoPart) {
  Object* cart = make("Cart");
  cart->addComponent<Rigidbody>()->useGravity = false;
  cart->addComponent<TerrainCollider>();
  steps(1);
  // The step reports the misplaced collider once, naming the object it is on.
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("TerrainCollider on Cart is under a Rigidbody"), std::string::npos);
  // Only the ground's field answers the ray.
  RaycastHit hit;
  // The point is well inside the square a field on the cart would also cover, so the object of the
  // hit tells which of the two answered.
  ASSERT_TRUE(Physics::raycast(Vec3(700, 500, 700), Vec3(0, -1, 0), 1000, hit));
  EXPECT_EQ(hit.object, ground);
}

// ---- described terrains -------------------------------------------------------------------------

struct ShapeCase {
  const char* name;
  TerrainDescription d;
  float highest;  // at least this high somewhere on the sample points
  float lowest;   // at most this low somewhere on them
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages, instead
// of a dump of the struct's bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// Fields not set here keep the defaults of TerrainDescription.
TerrainDescription described(const char* shape, int seed = 0) {
  TerrainDescription d;
  d.shape = shape;
  d.seed = seed;
  return d;
}

// The two numbers in a row are bounds on the sampled heights, measured from the object's own
// height: the highest sample must reach the first, and the lowest must be no higher than the
// second. Coast and island therefore need ground at -5 or below. The small hills change size,
// grid, flat radius and scale together, to show that the collider follows them too.
std::vector<ShapeCase> shapeCases() {
  TerrainDescription small = described("hills", 4);
  small.size = 900;
  small.resolution = 20;
  small.flatRadius = 100;
  small.heightScale = 2;
  TerrainDescription apron = described("apron");
  apron.size = 500;
  apron.resolution = 10;
  return {{"hills_seeded", described("hills", 7), 20, 0},
          {"valley", described("valley", 1), 80, 0},
          {"coast", described("coast", 2), 10, -5},
          {"island", described("island", 3), 5, -5},
          {"desert", described("desert", 5), 3, 0},
          {"flat", described("flat"), 0, 0},
          {"apron", apron, 0, 0},
          {"small_scaled_hills", small, 20, 0}};
}

// Points across the square (edges included) at varied spots in their cells, off the diagonals
// where two triangles meet, and the flat middle.
std::vector<Vec2> samplePoints(const TerrainField& f) {
  std::vector<Vec2> out;
  // Pulled in by one cell, which leaves room for the offsets added below.
  const float half = f.size() / 2 - f.cell();
  // Walks a 9 by 9 lattice. The x offset is 0.29, 0.58 or 0.87 of a cell depending on b, and the z
  // offset 0.47 or 0.94 depending on a. Each stays under one cell, so even the last row and
  // column, at +half, remain inside the square.
  for (int a = 0; a < 9; ++a)
    for (int b = 0; b < 9; ++b)
      out.push_back({-half + 2 * half * a / 8.0f + 0.29f * f.cell() * (1 + b % 3),
                     -half + 2 * half * b / 8.0f + 0.47f * f.cell() * (1 + a % 2)});
  out.push_back({0, 0});
  return out;
}

// Serves both the parameterised test and a plain TEST_F below. GetParam has no value in the plain
// one, so the helper takes its description as an argument.
class TerrainShapes : public PhysicsTest, public testing::WithParamInterface<ShapeCase> {
 protected:
  // The type is written with its namespace because the fixture Terrain above hides the name here.
  aero::Terrain* ground(const TerrainDescription& d, Vec3 at = {0, 0, 0}) {
    Object* o = make("Ground");
    o->transform()->setPosition(at);
    auto* t = o->addComponent<aero::Terrain>();
    // Copies the description field by field. A field left out would keep the component's default,
    // and the check that both sides share one field would then fail for a case that sets it.
    t->size = d.size, t->resolution = d.resolution, t->shape = d.shape, t->seed = d.seed;
    t->heightScale = d.heightScale, t->flatRadius = d.flatRadius, t->image = d.image;
    t->water = d.water, t->waterLevel = d.waterLevel, t->bands = d.bands;
    o->addComponent<TerrainCollider>();
    return t;
  }
};

TEST_P(TerrainShapes, RaysMeetTheGroundWhereTheFieldSaysAndPointsUnderItAreInside) {
  // Off the origin, to show the field is centred on its object and stands at its height.
  const Vec3 at(300, -4, -200);
  aero::Terrain* t = ground(GetParam().d, at);
  const TerrainField& f = t->field();
  // Compares addresses, not contents: the component and a direct lookup must get the same cached
  // object.
  EXPECT_EQ(&f, &TerrainField::of(GetParam().d)) << "one field per description";
  float highest = -1e9f, lowest = 1e9f;
  for (Vec2 p : samplePoints(f)) {
    // Samples are relative to the middle of the field, while the component's heightAt takes world
    // x and z and returns a world height. The field itself knows nothing of the object's place, so
    // at.y is added to its answer below.
    const float x = at.x + p.x, z = at.z + p.y, want = t->heightAt(x, z);
    SCOPED_TRACE(testing::Message() << "at (" << x << ", " << z << ")");
    EXPECT_FLOAT_EQ(want, f.heightAt(p.x, p.y) + at.y);
    highest = std::max(highest, want - at.y);
    lowest = std::min(lowest, want - at.y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(x, 800, z), Vec3(0, -1, 0), 2000, hit));
    EXPECT_EQ(hit.object, t->object());
    EXPECT_NEAR(hit.point.y, want, 0.05f);
    Vec3 n = t->normalAt(x, z);
    // For two unit vectors a dot product within 0.001 of 1 means that they differ by less than
    // about 2.6 degrees.
    EXPECT_NEAR(glm::dot(hit.normal, n), 1.0f, 1e-3f) << "normal " << n.x << ", " << n.y << ", " << n.z;
    // A ray up from just under the ground starts inside it and so does not report it: the point
    // tests see the same field.
    RaycastHit inside;
    EXPECT_FALSE(Physics::raycast(Vec3(x, want - 0.5f, z), Vec3(0, 1, 0), 100, inside));
  }
  EXPECT_GE(highest, GetParam().highest);
  EXPECT_LE(lowest, GetParam().lowest);
  EXPECT_FLOAT_EQ(t->heightAt(at.x, at.z), at.y) << "the airfield's middle is flat at the object's height";
  RaycastHit beyond;
  // The square ends at 0.5 of its size from the centre, so 0.55 is just outside.
  EXPECT_FALSE(Physics::raycast(Vec3(at.x + f.size() * 0.55f, 800, at.z), Vec3(0, -1, 0), 2000, beyond));
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ
// from one another.
INSTANTIATE_TEST_SUITE_P(Shapes, TerrainShapes, testing::ValuesIn(shapeCases()),
                         [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST_F(Terrain, TheDefaultDescriptionIsTheStandardHills) {
  // The collider was added in SetUp, before this component, so it must find a Terrain that arrives
  // later.
  aero::Terrain* t = ground->addComponent<aero::Terrain>();
  EXPECT_EQ(&t->field(), &TerrainField::standard());
  for (Vec2 p : {Vec2(640, 640), Vec2(-812.5f, -31.25f), Vec2(905.7f, 233.3f)})
    EXPECT_EQ(t->heightAt(p.x, p.y), terrainHeight(p.x, p.y));
  // A change of a field is a new description, and the collider follows it.
  t->shape = "valley";
  const float x = 700, z = 100;
  // The valley has to differ from the hills by far more than the 0.05 tolerance here; otherwise a
  // collider still holding the old field would pass.
  ASSERT_GT(std::abs(t->heightAt(x, z) - terrainHeight(x, z)), 5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(Vec3(x, 800, z), Vec3(0, -1, 0), 2000, hit));
  EXPECT_NEAR(hit.point.y, t->heightAt(x, z), 0.05f);
}

TEST_F(TerrainShapes, TheGroundBelowIsTheHighestOfTerrainWaterAndSolidTops) {
  TerrainDescription d = described("island", 3);
  d.water = true;
  d.waterLevel = -0.5f;
  // The object stands at y = 2, which lifts the water surface to 2 - 0.5 = 1.5 in the world.
  aero::Terrain* t = ground(d, {0, 2, 0});
  staticBox("Hangar", {60, 7, 0}, {20, 10, 20});                 // top at 12
  staticBox("Zone", {-60, 20, 0}, {20, 10, 20}, /*trigger=*/true);  // not ground
  struct Case {
    Vec3 from;
    float ground;  // expected height; NAN for none
  };
  // The search goes down from the given point by at most 100. From y = 5 the hangar's top at 12 is
  // above the start and does not count, leaving the terrain at 2. From y = 300 the terrain is 298
  // away and out of reach.
  const Case cases[] = {
      {{0, 30, 0}, 2},                      // the airfield
      {{60, 30, 0}, 12},                    // on the hangar's roof
      {{60, 5, 0}, 2},                      // under the roof, over the airfield
      {{-60, 30, 0}, 2},                    // through the trigger
      {{0, 30, 990}, 1.5f},                 // over the sea: its surface, not the floor below
      {{0, 30, 1200}, NAN},                 // beyond the square
      {{0, 300, 0}, NAN},                   // too high above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.from.x << ", " << c.from.y << ", " << c.from.z << ")");
    auto g = groundBelow(c.from, 100);
    // NAN compares unequal to everything, itself included, so the marker for no ground has to be
    // tested with isnan.
    ASSERT_EQ(g.has_value(), !std::isnan(c.ground));
    if (!g) continue;
    EXPECT_NEAR(g->point.y, c.ground, 1e-3f);
    EXPECT_NEAR(g->distance, c.from.y - c.ground, 1e-3f);
  }
  ASSERT_LT(t->heightAt(0, 990), 1.5f) << "the sea floor lies under the water";
  // A slope's normal comes from the field.
  const float x = 560, z = 40;
  ASSERT_GT(t->heightAt(x, z), 4);
  auto slope = groundBelow({x, 200, z}, 300);
  ASSERT_TRUE(slope);
  EXPECT_NEAR(glm::dot(slope->normal, t->normalAt(x, z)), 1, 1e-5f);
  // Shows that the point really is on a slope, where a plain upward normal would be wrong.
  EXPECT_LT(slope->normal.y, 0.999f);
}

// Starts from the bare physics fixture, since the levels bring their own Ground.
class TerrainLevels : public PhysicsTest {};

TEST_F(TerrainLevels, TwoLevelsWithDifferentDescriptionsStandOnDifferentGround) {
  // Splices one Terrain component, given as JSON text, into a scene whose single object also has
  // the collider and the renderer.
  auto level = [](const std::string& terrain) {
    return R"({"objects": [{"name": "Ground", "components": [)" + terrain +
           R"(, {"class": "TerrainCollider"}, {"class": "MeshRenderer"}]}]})";
  };
  struct Seen {
    std::vector<float> rays;
    const Mesh* mesh = nullptr;
  };
  // Loads the level, then records four ray heights and the drawn mesh. It uses EXPECT throughout
  // because GoogleTest's ASSERT macros return without a value and can't be used in a function that
  // returns one.
  auto fly = [&](const std::string& terrain) {
    loadScene(level(terrain));
    Seen seen;
    auto* t = find<aero::Terrain>();
    EXPECT_NE(t, nullptr);
    for (Vec2 p : {Vec2(700, 100), Vec2(-600, -650), Vec2(820, -300), Vec2(-150, 880)}) {
      RaycastHit hit;
      EXPECT_TRUE(Physics::raycast(Vec3(p.x, 800, p.y), Vec3(0, -1, 0), 2000, hit));
      EXPECT_NEAR(hit.point.y, t->heightAt(p.x, p.y), 0.05f);
      seen.rays.push_back(hit.point.y);
    }
    // Kept as a bare pointer after the level is replaced, and compared by address without being
    // read.
    seen.mesh = find<MeshRenderer>()->mesh.get();
    EXPECT_NE(seen.mesh, nullptr) << "the renderer draws the terrain";
    return seen;
  };
  Seen valley = fly(R"({"class": "Terrain", "shape": "valley", "seed": 2})");
  Seen island = fly(R"({"class": "Terrain", "shape": "island", "seed": 2, "water": true, "waterLevel": -0.5})");
  // Going back to the first description after another level must give exactly the same heights and
  // the same mesh.
  Seen again = fly(R"({"class": "Terrain", "shape": "valley", "seed": 2})");
  EXPECT_NE(valley.rays, island.rays);
  EXPECT_NE(valley.mesh, island.mesh);
  EXPECT_EQ(valley.rays, again.rays);
  EXPECT_EQ(valley.mesh, again.mesh) << "the same description shares its mesh";
}

TEST_F(TerrainLevels, ABadBandOrShapeIsAClearError) {
  auto result = buildSceneText(
      R"({"objects": [{"name": "Ground", "components": [{"class": "Terrain", "bands": [{"colour": "#ffffff"}]}]}]})",
      "Bad.json", "Bad", 0);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.errors[0].find("band"), std::string::npos) << result.errors[0];
  // An unknown shape is milder than the bad band: the field is still built, with one logged error
  // and a height of 0 throughout.
  TerrainDescription d = described("mountains");
  const TerrainField& f = TerrainField::of(d);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("Terrain shape \"mountains\" is unknown"), std::string::npos) << loggedErrors()[0];
  EXPECT_EQ(f.high(), 0);
  EXPECT_EQ(f.low(), 0);
}

// Height maps under a data folder of the test's own.
class TerrainImages : public PhysicsTest {
 protected:
  // The process id in the folder's name keeps test processes running side by side out of each
  // other's files. The old data folder is saved before it is replaced, so that TearDown can put it
  // back.
  void SetUp() override {
    PhysicsTest::SetUp();
    saved_ = dataDir();
    dir_ = std::filesystem::temp_directory_path() / ("aero-terrain-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "assets" / "terrain");
    setDataDir(dir_);
  }
  void TearDown() override {
    // Points the program back at its own data before the temporary folder is deleted.
    setDataDir(saved_);
    std::filesystem::remove_all(dir_);
    PhysicsTest::TearDown();
  }
  std::filesystem::path asset(const std::string& name) const { return dir_ / "assets" / "terrain" / name; }
  std::filesystem::path saved_, dir_;
};

TEST_F(TerrainImages, AFieldReadsItsPixelsTopRowAtPlusZ) {
  // 3 x 3 greys on a 2 x 2 grid: one pixel per grid point.
  const unsigned char grey[9] = {0, 51, 102, 153, 204, 255, 10, 20, 30};
  // Three wide, three high, one channel, and 3 bytes from one row to the next.
  ASSERT_TRUE(stbi_write_png(asset("ramp.png").string().c_str(), 3, 3, 1, grey, 3));
  TerrainDescription d;
  d.image = "terrain/ramp.png";
  d.size = 200;
  d.resolution = 2;
  d.heightScale = 0.5f;
  const TerrainField& f = TerrainField::of(d);
  EXPECT_TRUE(loggedErrors().empty());
  // Image rows run from the top while grid rows run from -z, so the image's row 0 is grid row 2.
  // White stands for 100 times heightScale, here 50: the grey 51 in the top row gives 51 / 255 *
  // 50 = 10 at grid row 2, column 1.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      EXPECT_NEAR(f.gridHeight(2 - row, col), grey[row * 3 + col] / 255.0f * 50, 1e-3f) << row << ", " << col;
  // The physics field stands on the same heights.
  Object* o = make("Ground");
  auto* t = o->addComponent<aero::Terrain>();
  t->image = d.image, t->size = d.size, t->resolution = d.resolution, t->heightScale = d.heightScale;
  o->addComponent<TerrainCollider>();
  RaycastHit hit;
  // Aims a hundredth of a unit inside the corner, to stay off the very edge. The last pixel, 30,
  // gives a height of about 5.88 there.
  ASSERT_TRUE(Physics::raycast(Vec3(100 - 1e-2f, 500, -100 + 1e-2f), Vec3(0, -1, 0), 1000, hit));
  EXPECT_NEAR(hit.point.y, grey[8] / 255.0f * 50, 0.05f) << "the bottom row is at -z, the right column at +x";
}

TEST_F(TerrainImages, AMissingOrBrokenImageIsOneClearErrorAndFlatGround) {
  std::ofstream(asset("broken.png"), std::ios::binary) << "not a picture at all";
  for (const char* name : {"terrain/nowhere.png", "terrain/broken.png"}) {
    SCOPED_TRACE(name);
    // Errors from the first image would otherwise count towards the second.
    clearLoggedErrors();
    TerrainDescription d;
    d.image = name;
    const TerrainField& f = TerrainField::of(d);
    TerrainField::of(d);  // built once: no second error
    ASSERT_EQ(loggedErrors().size(), 1u);
    EXPECT_NE(loggedErrors()[0].find(std::string("Terrain image \"") + name + "\""), std::string::npos)
        << loggedErrors()[0];
    EXPECT_NE(loggedErrors()[0].find("flat"), std::string::npos);
    EXPECT_EQ(f.low(), 0);
    EXPECT_EQ(f.high(), 0);
  }
}

}  // namespace
}  // namespace aero::test
