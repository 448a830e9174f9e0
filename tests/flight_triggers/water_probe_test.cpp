// The water probe: every 0.5 s from 0.5 s on, a ray straight down from the aircraft says
// whether the ground below is water; a ray that meets nothing keeps the last answer, and the
// probe stops once the level has failed.
#include "flight/game_manager.h"
#include "flight/ray_cast.h"
#include "flight_triggers/fixture.h"

namespace aero::test {
namespace {

class WaterProbe : public FlightFixture {
 protected:
  void SetUp() override {
    FlightFixture::SetUp();
    box("Sea", Vec3(0, -1, 0), Vec3(10, 1, 10), false, "Water");
    box("Field", Vec3(20, -1, 0), Vec3(10, 1, 10), false, "Environment");
    box("Runway", Vec3(40, -1, 0), Vec3(10, 1, 10));
    aircraft = player(Vec3(0, 5, 0))->object();
    make("Emitter", aircraft)->setTag("rayEm");
    probe = aircraft->addComponent<rayCast>();
  }
  void over(float x) { aircraft->transform()->setPosition(Vec3(x, 5, 0)); }
  // Probes run at 0.5 s steps from 0.52 s (0.5 s after the first frame). From halfway
  // between two probes, this runs exactly one.
  void toMidPeriod() { frames(13); }  // 0.26 s
  void nextProbe() { frames(25); }

  Object* aircraft;
  rayCast* probe;
};

TEST_F(WaterProbe, ProbesEveryHalfSecondFromHalfASecond) {
  frames(25);  // 0.50 s, 0.48 s after the first frame
  EXPECT_FALSE(rayCast::isWater);
  frames(2);
  EXPECT_TRUE(rayCast::isWater);
  EXPECT_EQ(probe->rayEmiter.get(), aircraft->findChild("Emitter")->transform());

  // Over the field the answer changes only at the next probe, 0.5 s later.
  over(20);
  frames(23);  // 1.00 s
  EXPECT_TRUE(rayCast::isWater);
  frames(2);
  EXPECT_FALSE(rayCast::isWater);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(WaterProbe, AnswersByTheTagOfWhatItHits) {
  struct Case {
    float x;
    bool before;
    bool after;
  };
  const Case cases[] = {
      {0, false, true},    // water
      {20, true, false},   // ground
      {40, true, false},   // an untagged solid is not water either
      {80, true, true},    // nothing below: the last answer stands
      {80, false, false},
  };
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    rayCast::isWater = c.before;
    over(c.x);
    probe->raycaster();
    EXPECT_EQ(rayCast::isWater, c.after);
  }
}

TEST_F(WaterProbe, CastsAlongTheAircraftsOwnDown) {
  toMidPeriod();
  nextProbe();
  ASSERT_TRUE(rayCast::isWater);
  // Just past the sea's edge, level: nothing below, the answer stands.
  aircraft->transform()->setPosition(Vec3(5.5f, -1, 0));
  nextProbe();
  EXPECT_TRUE(rayCast::isWater);
  // Banked 90 degrees about z, its own down points along world +x, at the field.
  aircraft->transform()->setEulerAngles(Vec3(0, 0, 90));
  nextProbe();
  EXPECT_FALSE(rayCast::isWater);
}

TEST_F(WaterProbe, StopsOnceTheLevelHasFailed) {
  toMidPeriod();
  nextProbe();
  ASSERT_TRUE(rayCast::isWater);
  Game_Manager::isFailed = true;
  over(20);
  seconds(2);
  EXPECT_TRUE(rayCast::isWater);
}

TEST_F(WaterProbe, StartClearsTheLastLevelsAnswer) {
  Object* other = make("Other");
  rayCast::isWater = true;
  other->addComponent<rayCast>();
  frames(1);
  EXPECT_FALSE(rayCast::isWater);
}

TEST_F(WaterProbe, MissingEmitterIsReportedAndProbingGoesOn) {
  eng().reset();
  clearLoggedErrors();
  box("Sea", Vec3(0, -1, 0), Vec3(10, 1, 10), false, "Water");
  Object* lone = make("Lone");
  lone->transform()->setPosition(Vec3(0, 5, 0));
  lone->addComponent<rayCast>();
  toMidPeriod();
  nextProbe();
  EXPECT_EQ(loggedErrors().size(), 1u);
  EXPECT_TRUE(rayCast::isWater);
}

}  // namespace
}  // namespace aero::test
