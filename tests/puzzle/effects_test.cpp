// The fill bar and the shine sprites.
#include <glm/gtc/quaternion.hpp>

#include "platform/ui/graphic.h"
#include "puzzle/progressline.h"
#include "puzzle/puzzle_fixture.h"
#include "puzzle/shine_rotate.h"

namespace aero::test {
namespace {

using Effects = PuzzleTest;

TEST_F(Effects, TheBarShowsDoneOnThe101stFrameFromEmpty) {
  Object* bar = make("Bar");
  Image* image = bar->addComponent<Image>();
  image->fillAmount = 0;
  Object* done = make("Done");
  bar->addComponent<Progressline>()->Done = done;

  frames(100);
  // A hundred single-precision additions of 0.01 stay just short of full.
  EXPECT_LT(image->fillAmount.value(), 1.0f);
  EXPECT_GT(image->fillAmount.value(), 0.99f);
  EXPECT_FALSE(done->activeSelf());
  frames();
  EXPECT_EQ(image->fillAmount.value(), 1.0f);
  EXPECT_TRUE(done->activeSelf());
}

TEST_F(Effects, TheBarFillsPerFrameWhateverTheFrameTime) {
  Object* bar = make("Bar");
  Image* image = bar->addComponent<Image>();
  image->fillAmount = 0.5f;
  Object* done = make("Done");
  bar->addComponent<Progressline>()->Done = done;
  step(10, 0.1);
  EXPECT_NEAR(image->fillAmount.value(), 0.6f, 1e-5f);
  EXPECT_FALSE(done->activeSelf()) << "hidden before the first frame";
}

float degreesBetween(const Quat& a, const Quat& b) {
  // The dot product's sign is dropped because q and -q are the same rotation. The cap at 1 matters
  // since rounding can push the product of two equal unit quaternions just above 1, where acos
  // gives NaN.
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  // The dot product is the cosine of half the angle between the two rotations, hence the doubling.
  return 2 * std::acos(d) * math::kRad2Deg;
}

TEST_F(Effects, TheShinesTurnAboutTheirOwnAxisBySpeedPerSecond) {
  struct Case {
    const char* cls;
    Vec3 axis;
  };
  const Vec3 tilt(30, 40, 0);  // so that own axes differ from the world's
  for (const Case& c : {Case{"FinishShineRotate", Vec3(1, 0, 0)}, Case{"ShineRotate", Vec3(0, 0, 1)}}) {
    SCOPED_TRACE(c.cls);
    Object* shine = make(c.cls);
    shine->transform()->setLocalEulerAngles(tilt);
    // Each class is created by its registered name, and the cast needs it to derive from
    // ShineTurn, which holds the shared Speed.
    auto* turn = static_cast<ShineTurn*>(shine->addComponent(*Registry::get().find(c.cls)));
    turn->Speed = 90;
    frames(25);  // half a second
    // Multiplying the turn on the right applies it about the tilted object's own axis; on the left
    // it would be about the parent's. 90 degrees per second for 0.5 s makes the 45.
    const Quat expected = math::euler(tilt) * glm::angleAxis(glm::radians(45.0f), c.axis);
    EXPECT_LT(degreesBetween(shine->transform()->localRotation(), expected), 1e-2f);
    eng().destroyNow(shine);
  }
}

}  // namespace
}  // namespace aero::test
