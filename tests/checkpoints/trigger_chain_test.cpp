// The trigger chain: passing the shown checkpoint hides it and shows the next; the chain's
// position is the class-wide Counter.
#include "checkpoints/fixture.h"
#include "missions/checkpoint_controller.h"
#include "platform/audio/audio_source.h"

namespace aero::test {
namespace {

class TriggerChain : public CourseFixture {
 protected:
  // Checkpoints at z = 10, 20, 30 ...; only the first is shown.
  void build(int count, bool withSound) {
    Object* speaker = make("Speaker");
    sound = speaker->addComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip.name = "collectSound";
    std::vector<Ref<Object>> chain;
    for (int i = 0; i < count; ++i) {
      Object* cp = gate("Checkpoint" + std::to_string(i), Vec3(0, 0, 10.0f * (i + 1)));
      cp->setActive(i == 0);
      chain.push_back(cp);
      points.push_back(cp);
    }
    for (Object* cp : points) {
      auto* c = cp->addComponent<CheckpointController>();
      c->checkpoints = chain;
      if (withSound) c->Sound_checkpoint = sound;
    }
  }
  // Drives from just before checkpoint i to just past it.
  void pass(int i) {
    const float z = 10.0f * (i + 1);
    player->transform()->setPosition(Vec3(0, 0, z - 4));
    frames(1);
    drive(player, Vec3(0, 0, z + 4), 8);
  }
  std::vector<bool> shown() const {
    std::vector<bool> out;
    for (Object* cp : points) out.push_back(cp->activeSelf());
    return out;
  }

  AudioSource* sound = nullptr;
  std::vector<Object*> points;
  Object* player = nullptr;
};

TEST_F(TriggerChain, PassingTheShownCheckpointShowsTheNext) {
  build(3, /*withSound=*/true);
  player = vehicle(Vec3(0, 0, 0));
  frames(1);

  struct Step {
    std::vector<bool> shown;
    int counter;
  };
  const Step after[] = {
      {{false, true, false}, 1},
      {{false, false, true}, 2},
      {{false, false, false}, 3},  // the last one shows nothing: Counter == length
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("passing checkpoint " + std::to_string(i));
    sound->stop();
    pass(i);
    EXPECT_EQ(shown(), after[i].shown);
    EXPECT_EQ(CheckpointController::Counter, after[i].counter);
    EXPECT_TRUE(sound->isPlaying());
  }
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(TriggerChain, APassedCheckpointShownAgainOnlySounds) {
  build(3, /*withSound=*/true);
  player = vehicle(Vec3(0, 0, 0));
  frames(1);
  pass(0);
  ASSERT_EQ(CheckpointController::Counter, 1);
  sound->stop();
  points[0]->setActive(true);
  pass(0);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_EQ(CheckpointController::Counter, 1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
}

TEST_F(TriggerChain, WorksWithoutASound) {
  build(2, /*withSound=*/false);
  player = vehicle(Vec3(0, 0, 0));
  frames(1);
  pass(0);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(TriggerChain, OnlyThePlayerPassesCheckpoints) {
  build(2, /*withSound=*/true);
  player = vehicle(Vec3(0, 0, 0), "Untagged", "Truck");
  frames(1);
  pass(0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
  EXPECT_EQ(CheckpointController::Counter, 0);
  EXPECT_FALSE(sound->isPlaying());
}

// The counter is not the checkpoint's own index: a chain entered with a counter left by an
// earlier chain continues from there (the tow-chain manager zeroes it per level).
TEST_F(TriggerChain, CounterCarriesOverUntilReset) {
  CheckpointController::Counter = 1;
  build(3, /*withSound=*/false);
  player = vehicle(Vec3(0, 0, 0));
  frames(1);
  pass(0);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(CheckpointController::Counter, 2);
}

}  // namespace
}  // namespace aero::test
