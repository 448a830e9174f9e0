// The rescue and modern levels, whose stories end at a goal: the bot flies each from a fresh
// store and every set piece on its way acts as the player passes it (the water drop puts the
// fire out, the storm's bolts, clouds and thunder, the city's districts, the dancer's
// costumes, the roll-out's hand-over), and the goal's cut-scene shows what it should before the level completes.
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "flight/heli_controller.h"
#include "ground/button_trigger.h"
#include "ground/hand_scripts.h"
#include "ground/player_active_anim.h"
#include "ground/player_position.h"
#include "missions/city.h"
#include "missions/completion_zones.h"
#include "missions/lighting_slab.h"
#include "missions/superhero_enable.h"
#include "missions/thunder.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"
#include "state/modes.h"
#include "levels/level_flight.h"

namespace aero::test {
namespace {

std::vector<LevelRow> storyLevels() {
  std::vector<LevelRow> rows;
  for (const LevelRow& row : manifestFlightLevels())
    if (row.mode == mode::Rescue || row.mode == mode::Modern) rows.push_back(row);
  return rows;
}

template <class T>
std::vector<T*> placed() {
  std::vector<T*> out;
  for (auto& root : Engine::get().activeScene().roots())
    for (T* c : root->getComponentsInChildren<T>(true)) out.push_back(c);
  return out;
}

// What a flight showed of its story, frame by frame.
struct Seen {
  bool dropShown = false, waterFell = false, fireCam = false;
  std::set<Object*> bolts, districts;
  std::map<LightingSlab*, int> slabFlashes;  // times its lamp came on
  bool superhero = false, effect = false;
  bool faded = false;
  bool waitingAtStart = false;  // the chosen model on its stand in the first frame
  int thunders = 0;
  std::set<std::pair<std::uint32_t, std::uint32_t>> shots;
  int frames = 0;
};

class StoryLevels : public FlightLevels {
 protected:
  void storeReaching(const LevelRow& row) {
    freshStore(row.mode, row.levelKey.c_str());
    Prefs::global().setInt(row.levelKey, row.number);
    Prefs::global().setInt(findMode(row.mode)->frontierKey, row.number - 1);
  }
  // Flies `row`, noting what the story showed; `atGoal` runs once when the bot heads for the goal.
  template <class AtGoal>
  Flight flyStory(const LevelRow& row, Seen& seen, AtGoal atGoal) {
    MenuManager::plane_number = row.aircraft;
    if (!SceneManager::get().loadNow(row.scene)) {
      ADD_FAILURE() << row.scene << " does not load";
      return {};
    }
    auto fires = placed<ButtonTriggerBase>();
    auto storms = placed<Thunder2>();
    auto cities = placed<city>();
    auto slabs = placed<LightingSlab>();
    std::map<LightingSlab*, bool> lit;
    bool goal = false;
    return flyActiveLevel([](Game_Manager&) {}, [&](int) {
      for (ButtonTriggerBase* f : fires) {
        seen.dropShown = seen.dropShown || f->Button->activeInHierarchy();
        seen.waterFell = seen.waterFell || f->Water_Supply->activeInHierarchy();
        seen.fireCam = seen.fireCam || f->CompCam->activeInHierarchy();
      }
      for (Thunder2* s : storms)
        for (Object* b : {s->thunder3.get(), s->thunder4.get(), s->thunder5.get(), s->thunder6.get()})
          if (b->activeInHierarchy()) seen.bolts.insert(b);
      for (city* c : cities)
        for (Object* d : {c->city2.get(), c->city3.get(), c->city4.get(), c->city5.get()})
          if (d->activeSelf()) seen.districts.insert(d);
      for (LightingSlab* s : slabs) {
        Light* lamp = s->object()->transform()->child(0)->object()->getComponent<Light>();
        if (lamp->enabled() && !lit[s]) ++seen.slabFlashes[s];
        lit[s] = lamp->enabled();
      }
      if (seen.frames++ == 0)
        for (PlayerPosition* stand : placed<PlayerPosition>())
          seen.waitingAtStart =
              (stand->*state::ChosenAircraft::kFields[static_cast<std::size_t>(row.aircraft)].member)->activeSelf();
      for (PlayerActive_Anim* rollout : placed<PlayerActive_Anim>()) seen.faded = seen.faded || rollout->fade->activeSelf();
      for (superheroEnable* show : placed<superheroEnable>()) {
        seen.superhero = seen.superhero || show->Superhero->activeSelf();
        seen.effect = seen.effect || show->Effect->activeSelf();
      }
      for (auto& r : Engine::get().activeScene().roots())
        if (r->name() == "One shot audio" && !r->destroyRequested())
          if (auto* a = r->getComponent<AudioSource>(); a && a->clip.name.find("thunder") != std::string::npos)
            seen.shots.insert({r->slot(), r->generation()});
      if (!goal && app::Autopilot::get().phase() == app::Autopilot::Phase::Goal) {
        goal = true;
        atGoal();
      }
    });
  }
};

class EachStory : public StoryLevels, public ::testing::WithParamInterface<LevelRow> {};

TEST_P(EachStory, ItsSetPiecesActAsThePlayerPassesAndItsGoalShowsTheCutScene) {
  const LevelRow& row = GetParam();
  storeReaching(row);
  Seen seen;
  const Flight f = flyStory(row, seen, [] {});
  ASSERT_TRUE(f.completed) << row.scene << " (failed: " << f.failed << ")" << errors();
  EXPECT_EQ(f.collected, f.chain);
  EXPECT_TRUE(loggedErrors().empty()) << errors();
  step(2, kDt);
  EXPECT_EQ(Prefs::global().getInt(row.levelKey), row.number + 1);

  for (ButtonTriggerBase* fire : placed<ButtonTriggerBase>()) {
    EXPECT_TRUE(seen.dropShown) << "the action button over the fire";
    EXPECT_TRUE(seen.waterFell);
    EXPECT_TRUE(seen.fireCam);
    EXPECT_FALSE(fire->Fire->activeSelf()) << "the fire is out";
    EXPECT_FALSE(fire->startCAm->activeSelf());
  }
  for (AircraftDisplayZone* zone : placed<AircraftDisplayZone>()) {
    EXPECT_TRUE(zone->Ena_Cam->enabled());
    const Object* models[] = {zone->player_0.get(), zone->player_1.get(), zone->player_2.get(),
                              zone->player_3.get(), zone->player_4.get(), zone->player_5.get()};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(models[k]->activeSelf(), k == row.aircraft) << "display model " << k;
    EXPECT_STREQ(zone->row().className, row.mode == mode::Modern ? "ModernLvl_Comp" : "RescueLvl_Comp");
  }
  for (RescueLvl3_Comp* zone : placed<RescueLvl3_Comp>()) {
    EXPECT_TRUE(zone->parachute->activeSelf());
    EXPECT_TRUE(zone->Ena_Cam->enabled());
  }
  for (Thunder* storm : placed<Thunder>()) {
    EXPECT_FALSE(storm->plane_col_2->activeSelf()) << "the first marker hid itself";
    EXPECT_TRUE(storm->fire->activeSelf()) << "the struck tree burns";
    EXPECT_FALSE(storm->plane_col_3->activeSelf()) << "its bolt is gone";
    EXPECT_FALSE(storm->cam2->activeSelf()) << "the fire's view ended";
  }
  if (!placed<Thunder2>().empty()) {
    EXPECT_EQ(seen.bolts.size(), 4u) << "every bolt flashed";
    for (Thunder2* s : placed<Thunder2>())
      for (Object* b : {s->thunder3.get(), s->thunder4.get(), s->thunder5.get(), s->thunder6.get()})
        EXPECT_FALSE(b->activeSelf());
    // Thunder through the sound manager: one at the first marker, two at the fire's (one a
    // second later); one for each bolt, and four more two seconds after the first.
    EXPECT_EQ(seen.shots.size(), 3u + 4u + 4u);
  }
  for (LightingSlab* slab : placed<LightingSlab>()) {
    EXPECT_EQ(seen.slabFlashes[slab], 1) << slab->object()->path() << " flashes once";
    EXPECT_FALSE(slab->getComponent<BoxCollider>()->enabled());
  }
  if (!placed<PlayerPosition>().empty()) {
    EXPECT_TRUE(seen.waitingAtStart) << "the chosen model waits on its stand";
  }
  for (PlayerActive_Anim* rollout : placed<PlayerActive_Anim>()) {
    EXPECT_TRUE(seen.faded) << "the roll-out's fade";
    EXPECT_FALSE(rollout->fade->activeSelf());
    EXPECT_FALSE(rollout->_driveCam->enabled()) << "the opening camera handed over";
  }
  if (!placed<city>().empty()) {
    EXPECT_EQ(seen.districts.size(), 4u) << "every district appeared";
  }
  for (superheroEnable* show : placed<superheroEnable>()) {
    EXPECT_TRUE(seen.effect);
    EXPECT_TRUE(seen.superhero);
    auto* skin = show->_herosoper->getComponent<SkinnedMeshRenderer>();
    std::string lit;
    for (int n = 0; n < 7; ++n)
      if (Object* m = Engine::get().find("Story/Costumes/Costume" + std::to_string(n)))
        lit += m->transform()->child(0)->object()->activeSelf() ? '1' : '0';
    EXPECT_EQ(lit, "1111111") << "every costume marker was passed";
    EXPECT_EQ(skin->color, show->hero1.color) << "the last marker (superhero6) dresses the dancer in hero1";
  }
}

INSTANTIATE_TEST_SUITE_P(ProjectLevels, EachStory, ::testing::ValuesIn(storyLevels()),
                         [](const auto& info) { return info.param.scene; });

// Every mission script of the rescue and modern levels is placed in one of them at least.
TEST_F(StoryLevels, EveryMissionScriptRunsInSomeLevel) {
  // Read from the scene files: what each level carries, as data.
  std::set<std::string> used;
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (auto c = j.find("class"); c != j.end() && c->is_string()) used.insert(c->get<std::string>());
      for (const auto& [key, value] : j.items()) collect(value);
    } else if (j.is_array()) {
      for (const auto& value : j) collect(value);
    }
  };
  for (const LevelRow& row : storyLevels()) {
    std::ifstream in(dataDir() / "scenes" / (row.scene + ".json"));
    ASSERT_TRUE(in) << row.scene;
    collect(nlohmann::json::parse(in));
  }
  for (const char* cls : {"ButtonTrigger", "ButtonTrigger_Lvl1", "ModernLvl_Comp", "RescueLvl_Comp", "RescueLvl3_Comp",
                          "Lvl5Scripts", "superheroEnable", "Thunder", "Thunder2", "LightingSlab", "city",
                          "HandScripts", "PlayerActive_Anim", "PlayerPosition"})
    EXPECT_TRUE(used.count(cls)) << cls;
}

// An aircraft number outside the hangar's six at the goal shows no display model, and the
// level still completes after the zone's wait.
TEST_F(StoryLevels, ADisplayGoalWithAnAircraftNumberOutsideTheHangarShowsNoneAndCompletes) {
  for (const LevelRow& row : storyLevels()) {
    if (row.scene != "Level1_Classic_New" && row.scene != "Level6_Rescue_New") continue;
    SCOPED_TRACE(row.scene);
    Engine::get().reset();
    Prefs::global().reset();
    storeReaching(row);
    Seen seen;
    const Flight f = flyStory(row, seen, [] { MenuManager::plane_number = 6; });
    ASSERT_TRUE(f.completed) << errors();
    auto zones = placed<AircraftDisplayZone>();
    ASSERT_EQ(zones.size(), 1u);
    for (const auto& field : state::ChosenAircraft::kFields) EXPECT_FALSE((zones[0]->*field.member)->activeSelf());
    EXPECT_FALSE(HeliController::instance->object()->activeSelf());
  }
}

}  // namespace
}  // namespace aero::test
