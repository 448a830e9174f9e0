// Scene data reaches every mission script by its class and field names, and the names they
// call by name (scheduled calls, routines) are registered.
#include "mission_scripts/fixture.h"
#include "missions/completion_zones.h"
#include "missions/superhero_enable.h"
#include "missions/thunder.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "support/registered.h"

namespace aero::test {
namespace {

class MissionSceneData : public MissionFixture {};

// Scene files and calls by name find fields and methods through strings, so a registration that
// was forgotten or misspelt still compiles. This table catches it.
TEST_F(MissionSceneData, EveryClassRegistersItsFieldsAndCalledNames) {
  // Shared by the two completion classes that show one of six player models.
  const std::vector<std::string> display = {"Ena_Cam",  "player_0", "player_1", "player_2",
                                            "player_3", "player_4", "player_5"};
  // Each row gives the class name, then its fields, then two lists of the names it calls by name.
  // A field or call added to one of these classes needs its name added here as well.
  const RegisteredBehaviour rows[] = {
      {"ModernLvl_Comp", display, {}, {"Completed"}},
      {"RescueLvl_Comp", display, {}, {"Completed"}},
      {"RescueLvl3_Comp", {"Ena_Cam", "parachute"}, {}, {"Completed"}},
      {"Lvl5Scripts", {}, {}, {}},
      {"superheroEnable",
       {"AnimDance", "Effect", "Superhero", "_herosoper", "hero1", "hero2", "hero3", "hero4"},
       {},
       {"hero"}},
      {"Thunder",
       {"Joystick", "cam1", "cam2", "fire", "gameplay", "plane_col_1", "plane_col_2", "plane_col_3",
        "thunder_audio"},
       {"Thunder1", "Thunder3", "sound1"},
       {}},
      {"Thunder2",
       {"thunder3", "thunder4", "thunder5", "thunder6"},
       {"Inv3", "Inv4", "Inv5", "Inv6", "sound1", "sound2", "sound3", "sound4"},
       {}},
      {"LightingSlab", {}, {"DisableLight"}, {}},
      {"city", {"city2", "city3", "city4", "city5"}, {}, {}},
  };
  for (const RegisteredBehaviour& r : rows) expectRegistered(r);
}

TEST_F(MissionSceneData, ASceneSetsTheirFieldsAndReferences) {
  // References are written as object names. A field that expects a component, such as Ena_Cam,
  // gets that component from the named object, while player_0 or _herosoper refer to the object
  // itself.
  loadScene(R"({"objects": [
    {"name": "GoalCam", "components": [{"class": "Camera", "enabled": false}]},
    {"name": "Model0", "active": false}, {"name": "Model5", "active": false},
    {"name": "Goal", "components": [
      {"class": "BoxCollider", "isTrigger": true},
      {"class": "ModernLvl_Comp", "Ena_Cam": "GoalCam", "player_0": "Model0", "player_5": "Model5"}]},
    {"name": "Dancer", "components": [{"class": "SkinnedMeshRenderer"}]},
    {"name": "Floor", "components": [{"class": "Animation", "playAutomatically": false,
      "clips": [{"name": "Dance1", "length": 2}]}]},
    {"name": "Stage", "components": [{"class": "superheroEnable", "AnimDance": "Floor",
      "_herosoper": "Dancer", "hero2": {"color": [0, 1, 0]}}]},
    {"name": "Bolt4", "active": false},
    {"name": "Sky", "components": [{"class": "Thunder2", "thunder4": "Bolt4"}]}
  ]})");
  auto* goal = find<ModernLvl_Comp>();
  ASSERT_NE(goal, nullptr);
  // Compares with the Camera component on GoalCam, which must be found although it is disabled.
  EXPECT_EQ(goal->Ena_Cam.get(), eng().find("GoalCam")->getComponent<Camera>());
  ASSERT_TRUE(goal->player_5);
  EXPECT_EQ(goal->player_5->name(), "Model5");  // inactive, so not found by name
  // The scene gives no player_3, so the reference stays empty, and the final check shows that
  // leaving it out logs no error.
  EXPECT_FALSE(goal->player_3);
  EXPECT_EQ(goal->row().wait, 3);
  auto* stage = find<superheroEnable>();
  ASSERT_NE(stage, nullptr);
  // The scene lists only three numbers for the colour; the alpha comes out as 1.
  EXPECT_EQ(stage->hero2.color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(stage->_herosoper.get(), eng().find("Dancer"));
  // Bolt4 is inactive as well, so its name is read through the reference.
  ASSERT_TRUE(find<Thunder2>()->thunder4);
  EXPECT_EQ(find<Thunder2>()->thunder4->name(), "Bolt4");
  EXPECT_TRUE(loggedErrors().empty());
}

}  // namespace
}  // namespace aero::test
