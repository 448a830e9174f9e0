// Scene scripts of the ground levels: the chosen aircraft put on the start position and the
// two hint hands.

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/menu_manager_state.h"
#include "support/harness.h"

namespace aero::test {
namespace {

class Scripts : public EngineTest {
 protected:
  void TearDown() override {
    state::MenuManager::plane_number = 0;
    EngineTest::TearDown();
  }
  // A root of the active scene by name, shown or not.
  Object* root(const std::string& name) const {
    for (auto& r : Engine::get().activeScene().roots())
      if (r->name() == name) return r.get();
    return nullptr;
  }
  std::string shownAircraft() const {
    std::string shown;
    for (int k = 0; k < 6; ++k)
      if (Object* p = root("P" + std::to_string(k)); p && p->activeSelf()) shown += "P" + std::to_string(k);
    return shown;
  }
};

TEST_F(Scripts, PlayerPositionShowsTheChosenAircraftAndMovesTheFirstAssigned) {
  const struct {
    const char* assigned;  // the player_k fields the scene sets, as digits
    int plane;
    const char* shown;
    const char* moved;  // the one aircraft on the start position
  } cases[] = {
      {"012345", 3, "P3", "P0"},  // the first assigned moves, not the chosen one
      {"012345", 0, "P0", "P0"},
      {"2345", 4, "P4", "P2"},
      {"5", 5, "P5", "P5"},
      {"012345", 6, "", "P0"},  // outside 0 to 5 shows none and still places one
      {"012345", -1, "", "P0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.assigned << " plane " << c.plane);
    eng().reset();
    state::MenuManager::plane_number = c.plane;
    std::string fields, objects;
    for (const char* d = c.assigned; *d; ++d) fields += std::string(R"(, "player_)") + *d + R"(": "P)" + *d + '"';
    for (int k = 0; k < 6; ++k)
      objects += R"(, {"name": "P)" + std::to_string(k) + R"(", "active": false, "position": [)" +
                 std::to_string(k) + ", 0, 0]}";
    loadScene(R"({"objects": [
      {"name": "Setup", "components": [{"class": "PlayerPosition", "playerPositionInLevel": "Start")" + fields + R"(}]},
      {"name": "Start", "position": [40, 2, -7], "rotation": [0, 90, 0]})" + objects + "]}");
    step(1);
    EXPECT_EQ(shownAircraft(), c.shown);
    for (int k = 0; k < 6; ++k) {
      const std::string name = "P" + std::to_string(k);
      const Vec3 at = root(name)->transform()->position();
      if (name == c.moved) {
        EXPECT_NEAR(glm::distance(at, Vec3(40, 2, -7)), 0, 1e-4f) << name;
        EXPECT_NEAR(root(name)->transform()->eulerAngles().y, 90, 1e-3f) << name;
      } else {
        EXPECT_NEAR(glm::distance(at, Vec3(float(k), 0, 0)), 0, 1e-4f) << name;
      }
    }
    EXPECT_TRUE(loggedErrors().empty());
  }
}

TEST_F(Scripts, PlayerPositionWithoutAStartNamesTheField) {
  loadScene(R"({"objects": [{"name": "Setup", "components": [{"class": "PlayerPosition", "player_0": "P0"}]},
    {"name": "P0"}]})");
  step(1);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("playerPositionInLevel"), std::string::npos);
}

TEST_F(Scripts, TheHintHandsShowOneAfterTheOtherInGameTime) {
  loadScene(R"({"objects": [{"name": "Hints", "components": [{"class": "HandScripts", "Hand1": "H1", "Hand2": "H2"}]},
    {"name": "H1", "active": false}, {"name": "H2", "active": false}]})");
  Time::setTimeScale(0.5f);  // game time runs at half speed: every wait doubles
  const struct {
    double realSeconds;  // since the start
    bool hand1, hand2;
  } timeline[] = {{1.9, false, false}, {2.1, true, false}, {11.9, true, false},
                  {12.1, false, true}, {18.9, false, true}, {19.1, false, false}, {30, false, false}};
  double now = 0;
  for (const auto& t : timeline) {
    SCOPED_TRACE(t.realSeconds);
    const int n = static_cast<int>((t.realSeconds - now) / 0.01 + 0.5);
    step(n, 0.01);
    now += n * 0.01;
    EXPECT_EQ(root("H1")->activeSelf(), t.hand1);
    EXPECT_EQ(root("H2")->activeSelf(), t.hand2);
  }
  Time::setTimeScale(1);
}

}  // namespace
}  // namespace aero::test
