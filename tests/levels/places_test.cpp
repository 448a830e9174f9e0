// Where things stand in the built flight levels: trees and buildings on the ground they belong to,
// never on a runway, on the water or across the course, and the small prop behaviours all in use.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "missions/follow_checkpoints.h"
#include "platform/core/assets.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene_manager.h"
#include "platform/terrain/terrain.h"
#include "state/manifest.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Checks where objects stand in the built scenes of the manifest's flight modes, and which classes
// those scenes use. The fixture loads one scene per parameter and gathers its terrain, water
// footprints and runway transforms; the two placement tests then hold world positions against
// these through wet and onRunway. The last test loads no scene: it parses the scene files from
// disk and pools their class names. The scene list built here feeds both the parameterised suite
// and that search.
std::vector<std::string> builtFlightScenes() {
  std::vector<std::string> out;
  for (const levels::Mode& m : levels::Manifest::get().modes())
    if (m.kind == "flight")
      for (const levels::Level& l : m.levels)
        if (l.built) out.push_back(l.scene);
  return out;
}

// A footprint on the ground: centre and half sizes along the world axes.
struct Area {
  float x, z, halfX, halfZ;
  // The comparison is strict, so a point exactly on the edge is outside. With halfX 10 and margin
  // 5, a point 14.9 from the centre along x is covered and one at 15 is not.
  bool covers(float px, float pz, float margin = 0) const {
    return std::abs(px - x) < halfX + margin && std::abs(pz - z) < halfZ + margin;
  }
};

// Projects p onto the line through a and b and clamps t, so points beyond an end measure to that
// end. For p (3,4), a (0,0), b (0,10), t is 0.4 and the distance 3. Coinciding ends give t 0
// instead of a division by zero.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 d = b - a;
  float t = glm::dot(d, d) > 0 ? std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + d * t));
}

class Places : public EngineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(SceneManager::get().loadProject(dataDir()));
    ASSERT_TRUE(SceneManager::get().loadNow(GetParam()));
    level_ = eng().find("Level");
    ASSERT_NE(level_, nullptr);
    ground_ = level_->getComponentInChildren<Terrain>(true);
    ASSERT_NE(ground_, nullptr);
    for (BoxCollider* box : level_->getComponentsInChildren<BoxCollider>(true)) {
      if (!box->object()->compareTag("Water")) continue;
      // Only the centre takes the full transform; the size is just scaled, so the footprint fits
      // boxes that lie along the world axes.
      Vec3 c = box->transform()->transformPoint(box->center), s = box->size * box->transform()->lossyScale();
      water_.push_back({c.x, c.z, s.x / 2, s.z / 2});
    }
    // Takes direct children of the level whose name begins with Runway.
    for (std::size_t i = 0; i < level_->childCount(); ++i)
      if (level_->child(i)->name().rfind("Runway", 0) == 0) runways_.push_back(level_->child(i)->transform());
  }

  // Tests in the runway's own space, so a turned runway works too. With a Surface z scale of 1 and
  // margin 5, the strip is |x| < 25 and |z| < 405. Relies on every runway having a Surface child.
  bool onRunway(Vec3 p, float margin) const {
    for (Transform* r : runways_) {
      Vec3 local = r->inverseTransformPoint(p);
      float half = 400 * r->find("Surface")->localScale().z;
      if (std::abs(local.x) < 20 + margin && std::abs(local.z) < half + margin) return true;
    }
    return false;
  }
  bool wet(float x, float z) const {
    return std::any_of(water_.begin(), water_.end(), [&](const Area& a) { return a.covers(x, z); });
  }

  Object* level_ = nullptr;
  Terrain* ground_ = nullptr;
  std::vector<Area> water_;
  std::vector<Transform*> runways_;
};

TEST_P(Places, TreesStandOnDryGroundOffTheRunways) {
  Transform* trees = level_->transform()->find("Trees");
  ASSERT_NE(trees, nullptr);
  // Keeps the loop below from passing on a missing or nearly empty wood.
  ASSERT_GT(trees->childCount(), 10);
  for (std::size_t i = 0; i < trees->childCount(); ++i) {
    Transform* t = trees->child(i);
    Vec3 p = t->position();
    SCOPED_TRACE(t->object()->path());
    // Compares the tree's origin, which therefore has to lie at the foot of the trunk.
    EXPECT_NEAR(p.y, ground_->heightAt(p.x, p.z), 0.05f) << "a tree floats or is buried";
    EXPECT_FALSE(wet(p.x, p.z)) << "a tree in the water";
    EXPECT_FALSE(onRunway(p, 5)) << "a tree on a runway";
  }
}

TEST_P(Places, SolidsStandOnTheGroundOffTheRunwaysAndTheCourse) {
  // The aircraft's course: the start on the runway, the chain of stars in order, the runway's
  // south end where the approach comes in.
  std::vector<Vec2> course{{0, -370}};
  auto* chain = eng().findComponent<Follow_Checkpoints>(true);
  ASSERT_NE(chain, nullptr);
  for (const Ref<Object>& star : chain->checkpoints)
    if (star) course.push_back({star->transform()->position().x, star->transform()->position().z});
  course.push_back({0, -400});
  // Two of the points are the fixed start and end, so seven means at least five stars that still
  // exist.
  ASSERT_GE(course.size(), 7u);

  int solids = 0;
  for (BoxCollider* box : level_->getComponentsInChildren<BoxCollider>(true)) {
    Object* o = box->object();
    if (box->isTrigger || !o->compareTag("Environment")) continue;
    ++solids;
    SCOPED_TRACE(o->path());
    const bool pier = o->name().rfind("Pier", 0) == 0;
    Transform* t = o->transform();
    Vec3 half = box->size * 0.5f;
    // Nine points of the box's underside: corners, edge middles and centre. A slope or hollow
    // under any of them shows up even when the centre fits.
    for (float sx : {-1.0f, 0.0f, 1.0f})
      for (float sz : {-1.0f, 0.0f, 1.0f}) {
        Vec3 foot = t->transformPoint(box->center + Vec3(sx * half.x, -half.y, sz * half.z));
        EXPECT_NEAR(foot.y, ground_->heightAt(foot.x, foot.z), 0.05f) << "it floats or sinks";
        EXPECT_FALSE(onRunway(foot, 5)) << "it stands on a runway";
        if (!pier) {
          EXPECT_FALSE(wet(foot.x, foot.z)) << "it stands in the water";
        }
        // The distance is flat, in x and z, so flying high over a building does not excuse it.
        for (std::size_t i = 0; i + 1 < course.size(); ++i)
          EXPECT_GT(segmentDistance({foot.x, foot.z}, course[i], course[i + 1]), 30) << "it stands on the course";
      }
    if (pier) {
      EXPECT_TRUE(wet(t->position().x, t->position().z)) << "a pier reaches into the water";
    }
  }
  EXPECT_GE(solids, 3) << "the airport's buildings at least";
}

// The list is made before any SetUp runs. Scene names become test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ProjectLevels, Places, ::testing::ValuesIn(builtFlightScenes()),
                         [](const auto& info) { return info.param; });

void collectClasses(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    // A "class" value that is not a string is not recorded, but the loop below still descends into
    // it.
    if (j.contains("class") && j["class"].is_string()) out.insert(j["class"].get<std::string>());
    for (auto& [key, value] : j.items()) collectClasses(value, out);
  } else if (j.is_array()) {
    for (auto& value : j) collectClasses(value, out);
  }
}

TEST(PlaceProps, EverySmallPropBehaviourStandsInABuiltFlightLevel) {
  std::set<std::string> used;
  for (const std::string& scene : builtFlightScenes()) {
    std::ifstream in(dataDir() / "scenes" / (scene + ".json"));
    ASSERT_TRUE(in) << scene;
    // The set grows across scenes, so a behaviour needs to stand in just one of them.
    collectClasses(nlohmann::json::parse(in), used);
  }
  for (const char* cls : {"Rotate1", "Rotate2", "Rotate3", "Rotate4", "Rotate5", "Rotate6", "Rotate7", "Rotate8",
                          "Rotator", "RotateProperller", "Rotate_propeller_new", "Translate", "MovingTextures",
                          "MovingTextures_2", "blink", "disable_this", "destroyThis", "ObjectOn_", "PlanOn",
                          "Particles_triggers", "CompleteEffects", "BarrierTrigger", "lockRot"})
    EXPECT_TRUE(used.count(cls)) << cls << " stands in no built flight level";
}

}  // namespace
}  // namespace aero::test
