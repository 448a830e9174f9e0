// The completion zones: the aircraft flying in gives way to the goal camera and the display
// model of the aircraft flown (or the parachute), and the level completes after the zone's
// wait; Lvl5Scripts completes at once. Only "Player" counts.
#include <array>

#include "flight/heli_controller.h"
#include <ostream>

#include "mission_scripts/fixture.h"
#include "missions/completion_zones.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "state/heli_controller_state.h"
#include "state/menu_manager_state.h"

namespace aero::test {
namespace {

// The position in this array is the aircraft number, so model i belongs to plane_number i and the
// order must stay.
constexpr std::array kModels = {&AircraftDisplayZone::player_0, &AircraftDisplayZone::player_1,
                                &AircraftDisplayZone::player_2, &AircraftDisplayZone::player_3,
                                &AircraftDisplayZone::player_4, &AircraftDisplayZone::player_5};

// Shared set-up for the zone tests. The helpers build a zone, its camera and its models, and leave
// pointers to them in the members below for the checks.
class CompletionZones : public MissionFixture {
 protected:
  // A zone of class `cls` with its goal camera (off); nullptr for Lvl5Scripts, which has none.
  CompletionZone* zone(const char* cls) {
    // The class is looked up by name, so one helper serves each zone. Lvl5Scripts fails the cast
    // to CompletionZone; its camera is still created but stays unconnected.
    Component* z = triggerBox(cls, Vec3(0))->addComponent(*Registry::get().find(cls));
    camera = make("Goal camera")->addComponent<Camera>();
    camera->setEnabled(false);
    if (auto* cz = dynamic_cast<CompletionZone*>(z)) cz->Ena_Cam = camera;
    return dynamic_cast<CompletionZone*>(z);
  }
  // The six display models (hidden) of a display zone.
  void models(AircraftDisplayZone& z) {
    shown.clear();
    for (std::size_t i = 0; i < kModels.size(); ++i) {
      Object* m = make("Model " + std::to_string(i));
      m->setActive(false);
      // Filled through the member pointer, and kept in shown at the same index, so modelShown can
      // return an aircraft number.
      z.*kModels[i] = m;
      shown.push_back(m);
    }
  }
  // Flies the player's aircraft in; the game time at which the zone took it.
  double flyIn() {
    aircraft = visitor("Player");
    // The aircraft going inactive is the sign that the zone took it. A time is returned even if
    // that never happened, so tests that rely on it assert the aircraft's state first.
    enter(aircraft, Vec3(0), [&] { return !aircraft->activeSelf(); });
    return Time::time();
  }
  // The index of the one display model shown, -1 for none, -2 for several.
  int modelShown() const {
    int found = -1;
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (shown[i]->activeSelf()) found = found == -1 ? static_cast<int>(i) : -2;
    return found;
  }

  // Set by zone(), flyIn() and models() in turn; reading one before its helper has run gives null
  // or an empty list.
  Camera* camera = nullptr;
  Object* aircraft = nullptr;
  std::vector<Object*> shown;
};

// One flight into a display zone: the wait in seconds before completion, the aircraft flown and
// the model expected on show.
struct DisplayCase {
  const char* cls;
  double wait;
  int planeNumber;
  int model;  // shown, -1 none
};
std::ostream& operator<<(std::ostream& os, const DisplayCase& c) {
  return os << c.cls << " flying aircraft " << c.planeNumber;
}

class DisplayZones : public CompletionZones, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayZones, ShowTheFlownAircraftAndCompleteAfterTheirWait) {
  const DisplayCase& c = GetParam();
  // The aircraft number is set before the zone exists, so it is in place whenever the zone reads
  // it.
  state::MenuManager::plane_number = c.planeNumber;
  CompleteProbe* heli = controller();
  auto* z = dynamic_cast<AircraftDisplayZone*>(zone(c.cls));
  ASSERT_NE(z, nullptr);
  models(*z);
  frames(1);

  const double entered = flyIn();
  ASSERT_FALSE(aircraft->activeSelf()) << "the zone never took the aircraft";
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(modelShown(), c.model);
  // At the moment of entry the cut scene is already showing, but the completion must still be
  // pending.
  EXPECT_TRUE(heli->completedAt.empty());

  // One second more than the wait, so that a second completion would also be recorded and fail the
  // count.
  seconds(c.wait + 1);
  ASSERT_EQ(heli->completedAt.size(), 1u);
  // The completion can only fall on a frame, so the measured wait may miss the exact value by up
  // to one and a half frames.
  EXPECT_NEAR(heli->completedAt[0] - entered, c.wait, 1.5 * kFrame);
  EXPECT_TRUE(loggedErrors().empty());
}

// Numbers 6 and -1 lie just outside the six models: nothing is shown, yet the level must still
// complete after the wait.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayZones,
                         ::testing::Values(DisplayCase{"ModernLvl_Comp", 3, 0, 0},
                                           DisplayCase{"ModernLvl_Comp", 3, 5, 5},
                                           DisplayCase{"ModernLvl_Comp", 3, 6, -1},
                                           DisplayCase{"RescueLvl_Comp", 2, 3, 3},
                                           DisplayCase{"RescueLvl_Comp", 2, 6, -1},
                                           DisplayCase{"RescueLvl_Comp", 2, -1, -1}));

TEST_F(CompletionZones, ParachuteDropCompletesAfterOneAndAHalfSeconds) {
  CompleteProbe* heli = controller();
  auto* z = dynamic_cast<RescueLvl3_Comp*>(zone("RescueLvl3_Comp"));
  Object* parachute = make("Parachute");
  parachute->setActive(false);
  z->parachute = parachute;
  frames(1);

  const double entered = flyIn();
  ASSERT_FALSE(aircraft->activeSelf());
  EXPECT_TRUE(camera->enabled());
  EXPECT_TRUE(parachute->activeSelf());
  // Checks on both sides of the 1.5 seconds: nothing at about 1.3, one completion by about 1.8.
  seconds(1.3);
  EXPECT_TRUE(heli->completedAt.empty());
  seconds(0.5);
  ASSERT_EQ(heli->completedAt.size(), 1u);
  EXPECT_NEAR(heli->completedAt[0] - entered, 1.5, 1.5 * kFrame);
}

TEST_F(CompletionZones, Lvl5ScriptsCompletesInTheFrameOfTheEntryAndOnlyOnce) {
  CompleteProbe* heli = controller();
  volume<Lvl5Scripts>("Finish line");
  frames(1);
  Object* player = visitor("Player");
  // Waiting ends on the completion itself, so the recorded time can be compared exactly with the
  // current frame's time.
  enter(player, Vec3(0), [&] { return !heli->completedAt.empty(); });
  ASSERT_EQ(heli->completedAt.size(), 1u);
  EXPECT_DOUBLE_EQ(heli->completedAt[0], Time::time());
  EXPECT_TRUE(player->activeSelf());
  seconds(2);  // staying inside is no second entry
  EXPECT_EQ(heli->completedAt.size(), 1u);
}

class OtherTags : public CompletionZones, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherTags, TakeNoAircraftButThePlayers) {
  CompleteProbe* heli = controller();
  zone(GetParam());
  frames(1);
  Object* other = visitor("Planecol");
  enter(other);
  // Longer than the longest wait, 3 seconds, so a completion that had been started by mistake
  // would have shown up.
  seconds(4);
  EXPECT_TRUE(other->activeSelf());
  EXPECT_FALSE(camera->enabled());
  EXPECT_TRUE(heli->completedAt.empty());
}

INSTANTIATE_TEST_SUITE_P(Zones, OtherTags,
                         ::testing::Values("ModernLvl_Comp", "RescueLvl_Comp", "RescueLvl3_Comp",
                                           "Lvl5Scripts"));

TEST_F(CompletionZones, AZoneSwitchedOffDuringItsWaitNeverCompletes) {
  CompleteProbe* heli = controller();
  auto* z = dynamic_cast<AircraftDisplayZone*>(zone("RescueLvl_Comp"));
  models(*z);
  frames(1);
  const double entered = flyIn();
  // One second in is halfway through this zone's wait of 2 seconds. The 3 seconds that follow go
  // well past the point where it would have completed.
  until(entered, 1);
  z->object()->setActive(false);
  seconds(3);
  EXPECT_TRUE(heli->completedAt.empty());
}

// No controller() call here, so the zone has nothing to report to when its wait ends. The aircraft
// number is not set either; expecting model 0 relies on it being 0 at this point.
TEST_F(CompletionZones, WithoutAControllerTheZoneStillPlaysItsCutSceneAndLogsOnce) {
  auto* z = dynamic_cast<AircraftDisplayZone*>(zone("ModernLvl_Comp"));
  models(*z);
  frames(1);
  flyIn();
  seconds(4);
  EXPECT_FALSE(aircraft->activeSelf());
  EXPECT_EQ(modelShown(), 0);
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("HeliController.instance"), std::string::npos) << loggedErrors()[0];
}

TEST_F(CompletionZones, TheFlightControllerPublishesItselfAndTakesTheCompletion) {
  Object* rig = make("Aircraft");
  auto* heli = rig->addComponent<HeliController>();
  auto* finale = make("Mission complete camera")->addComponent<Camera>();
  finale->setEnabled(false);
  heli->missionCompleteCamera = finale;
  frames(1);
  // One frame after being added, the component must have published itself as the shared instance,
  // which is where the zone looks for it.
  ASSERT_EQ(state::HeliController::instance.get(), heli);
  // Disabling comes after the instance check, and the disabled controller must still accept the
  // completion.
  heli->setEnabled(false);  // the controller's own flying is not under test

  volume<Lvl5Scripts>("Finish line", Vec3(0, 50, 0));
  frames(1);
  enter(visitor("Player", Vec3(0, 50, 0)), Vec3(0, 50, 0));
  // The real controller keeps no list of completions as the probe does, so its camera being
  // switched on is the evidence that the call arrived.
  EXPECT_TRUE(finale->enabled());
}

}  // namespace
}  // namespace aero::test
