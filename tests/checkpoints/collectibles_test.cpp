// The collectible chain: taking a collectible counts it into the level's reward, shows the
// next one (the first two may skip one ahead), and removes it 0.1 s later; it counts once.
#include <algorithm>

#include "checkpoints/fixture.h"
#include "flight/game_manager.h"
#include "missions/destroy_this.h"
#include "missions/follow_checkpoints.h"
#include "shell/my_audio_settings.h"

namespace aero::test {
namespace {

class Collectibles : public CourseFixture {
 protected:
  // `count` collectibles at z = 10, 20, ...; those in `shownAtStart` are active.
  Follow_Checkpoints* build(int count, std::vector<int> shownAtStart = {0}) {
    soundManager();
    chain = make("Chain")->addComponent<Follow_Checkpoints>();
    items.clear();
    for (int i = 0; i < count; ++i) {
      Object* c = gate("Collectible" + std::to_string(i), Vec3(0, 0, 10.0f * (i + 1)));
      c->addComponent<destroy_this>()->this_number = i;
      c->setActive(std::find(shownAtStart.begin(), shownAtStart.end(), i) != shownAtStart.end());
      items.push_back(c);
      chain->checkpoints.push_back(c);
    }
    frames(1);
    return chain;
  }
  // "s" shown, "." hidden, "x" gone.
  std::string state() const {
    std::string out;
    for (const Ref<Object>& c : items) out += !c ? 'x' : c->activeSelf() ? 's' : '.';
    return out;
  }
  // Drives through collectible i (from 4 before to 4 past it).
  void take(Object* who, int i) {
    const float z = 10.0f * (i + 1);
    who->transform()->setPosition(Vec3(0, 0, z - 4));
    frames(1);
    drive(who, Vec3(0, 0, z + 4), 8);
    frames(3);  // past its removal
  }

  Follow_Checkpoints* chain = nullptr;
  std::vector<Ref<Object>> items;
};

TEST_F(Collectibles, TakenInOrderTheyCountAndShowTheNext) {
  build(4);
  EXPECT_EQ(Follow_Checkpoints::Chk_instance.get(), chain);
  Object* player = vehicle(Vec3(0, 0, 0));
  const char* after[] = {"xs..", "xxs.", "xxxs", "xxxx"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("collectible " + std::to_string(i));
    take(player, i);
    EXPECT_EQ(Game_Manager::sprite_obj_count, i + 1);
    EXPECT_EQ(state(), after[i]);
    EXPECT_EQ(oneShots("collectSound"), 1);
    seconds(1);  // the sound is over
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Collectibles, TakenCollectibleLingersForATenthOfASecondUntouchable) {
  build(2);
  Object* player = vehicle(Vec3(0, 0, 6));
  drive(player, Vec3(0, 0, 9), 3);  // in on the last frame
  ASSERT_EQ(Game_Manager::sprite_obj_count, 1);
  ASSERT_TRUE(items[0]);
  EXPECT_FALSE(items[0]->getComponent<BoxCollider>()->enabled());
  frames(3);  // 0.06 s
  EXPECT_TRUE(items[0]);
  frames(3);
  EXPECT_FALSE(items[0]);
}

TEST_F(Collectibles, DoubleTouchInsideATenthOfASecondCountsOnce) {
  build(3);
  // Two colliders tagged "Player" on one vehicle enter in the same physics step.
  Object* player = vehicle(Vec3(0, 0, 0));
  for (float x : {-0.3f, 0.3f}) {
    Object* part = make("Wing", player);
    part->setTag("Player");
    part->transform()->setLocalPosition(Vec3(x, 0, 0));
    part->addComponent<BoxCollider>()->size = Vec3(0.4f);
  }
  take(player, 0);
  EXPECT_EQ(Game_Manager::sprite_obj_count, 1);
  EXPECT_EQ(oneShots("collectSound"), 1);
  EXPECT_EQ(state(), "xs.");

  // Out and back in before it is gone.
  Object* second = vehicle(Vec3(0, 0, 16), "Player", "Second");
  drive(second, Vec3(0, 0, 20), 4);
  ASSERT_EQ(Game_Manager::sprite_obj_count, 2);
  drive(second, Vec3(0, 0, 16), 2);
  drive(second, Vec3(0, 0, 20), 2);
  EXPECT_EQ(Game_Manager::sprite_obj_count, 2);
  frames(3);
  EXPECT_EQ(state(), "xxs");
}

TEST_F(Collectibles, OnlyThePlayerTakesThem) {
  build(2);
  take(vehicle(Vec3(0, 0, 0), "segull", "Gull"), 0);
  EXPECT_EQ(Game_Manager::sprite_obj_count, 0);
  EXPECT_EQ(state(), "s.");
}

TEST_F(Collectibles, SkipRuleThroughTheCourse) {
  build(4, {0, 1});
  take(vehicle(Vec3(0, 0, 0)), 0);
  EXPECT_EQ(state(), "xss.");
}

struct Reveal {
  const char* name;
  std::vector<int> shown;    // active before the call
  std::vector<int> missing;  // destroyed before the call
  int j;
  const char* expect;  // after the call: s shown, . hidden, x gone
};

class ChainTable : public Collectibles, public ::testing::WithParamInterface<Reveal> {};

TEST_P(ChainTable, ActivateCheckpointShowsTheFollowingEntry) {
  const Reveal& r = GetParam();
  build(12, r.shown);
  for (int k : r.missing) eng().destroy(items[k].get());
  frames(1);
  chain->activate_checkpoint(r.j);
  EXPECT_EQ(state(), r.expect);
  EXPECT_TRUE(loggedErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainTable,
    ::testing::Values(
        Reveal{"first_shows_second", {0}, {}, 0, "ss.........."},
        Reveal{"first_skips_a_shown_second", {0, 1}, {}, 0, "sss........."},
        Reveal{"first_skips_a_missing_second", {0}, {1}, 0, "sxs........."},
        Reveal{"second_shows_third", {1}, {}, 1, ".ss........."},
        Reveal{"second_skips_a_shown_third", {1, 2}, {}, 1, ".sss........"},
        Reveal{"fifth_shows_sixth_only", {4}, {}, 4, "....ss......"},
        Reveal{"fifth_with_sixth_missing_shows_nothing", {4}, {5}, 4, "....sx......"},
        Reveal{"eleventh_shows_last", {10}, {}, 10, "..........ss"},
        Reveal{"last_shows_nothing", {11}, {}, 11, "...........s"},
        Reveal{"negative_shows_nothing", {0}, {}, -1, "s..........."}),
    [](const ::testing::TestParamInfo<Reveal>& info) { return std::string(info.param.name); });

TEST_F(Collectibles, ShortChainRevealsNothingBeyondItsEnd) {
  build(2, {0, 1});
  chain->activate_checkpoint(0);  // would show entry 2
  chain->activate_checkpoint(1);  // entries 2 and 3
  chain->activate_checkpoint(5);
  EXPECT_EQ(state(), "ss");
  chain->checkpoints.clear();
  chain->activate_checkpoint(0);
  chain->activate_checkpoint(3);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Collectibles, EmptyEntryCountsAsMissing) {
  build(3);
  chain->checkpoints.insert(chain->checkpoints.begin() + 1, Ref<Object>());
  chain->activate_checkpoint(0);  // entry 1 empty: entry 2, collectible 1, is shown
  EXPECT_EQ(state(), "ss.");
  chain->activate_checkpoint(1);  // entry 2 shown already: entry 3, collectible 2
  EXPECT_EQ(state(), "sss");
  EXPECT_TRUE(loggedErrors().empty());
}

// A level without a chain of its own keeps the previous level's, whose entries are gone:
// nothing is revealed, but the take is still counted, sounded and removed.
TEST_F(Collectibles, LevelWithoutItsOwnChainStillCounts) {
  loadScene(R"({"objects": [
    {"name": "Chain", "components": [{"class": "Follow_Checkpoints", "checkpoints": ["A"]}]},
    {"name": "A"}]})",
            "Earlier");
  frames(1);
  ASSERT_TRUE(Follow_Checkpoints::Chk_instance);
  loadScene(R"({"objects": [
    {"name": "Sound Camera"},
    {"name": "Sound", "components": [
      {"class": "PlaySound", "main_camera": "Sound Camera", "collectSound": "collectSound"}]},
    {"name": "C0", "position": [0, 0, 10], "components": [
      {"class": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"class": "destroy_this", "this_number": 0}]},
    {"name": "C1", "active": false, "position": [0, 0, 20], "components": [
      {"class": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
      {"class": "destroy_this", "this_number": 1}]}]})",
            "Later");
  MyAudioSettings::soundEffects = 1;
  frames(1);
  Object* player = vehicle(Vec3(0, 0, 0));
  take(player, 0);
  EXPECT_EQ(Game_Manager::sprite_obj_count, 1);
  EXPECT_EQ(oneShots("collectSound"), 1);
  EXPECT_EQ(eng().find("C0"), nullptr);
  EXPECT_FALSE(eng().activeScene().root("C1")->activeSelf());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Collectibles, EachLoadedLevelTakesOverTheChain) {
  loadScene(R"({"objects": [{"name": "Chain", "components": [{"class": "Follow_Checkpoints"}]}]})",
            "One");
  frames(1);
  ASSERT_TRUE(Follow_Checkpoints::Chk_instance);
  loadScene(R"({"objects": [{"name": "Chain", "components": [{"class": "Follow_Checkpoints"}]}]})",
            "Two");
  frames(1);
  ASSERT_TRUE(Follow_Checkpoints::Chk_instance);
  EXPECT_EQ(Follow_Checkpoints::Chk_instance.get(), find<Follow_Checkpoints>());
  EXPECT_EQ(Follow_Checkpoints::Chk_instance->object()->scene()->name(), "Two");
}

}  // namespace
}  // namespace aero::test
