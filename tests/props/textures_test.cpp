// The scrolling textures: the main texture's offset is game time x speed along the
// component's direction, so it follows the time scale and counts from the game's start.

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "props/fixture.h"
#include "props/moving_textures.h"

namespace aero::test {
namespace {

class Textures : public PropsTest {
 protected:
  // A mesh renderer with a scrolling texture of `speed` on its object.
  MeshRenderer* scroller(const char* cls, float speed) {
    Object* o = make(cls);
    auto* renderer = o->addComponent<MeshRenderer>();
    auto* scroll = static_cast<ScrollingTexture*>(o->addComponent(*Registry::get().find(cls)));
    scroll->speed = speed;
    return renderer;
  }
  static void expectOffset(const MeshRenderer* r, Vec2 expected) {
    const Vec2 got = r->getTextureOffset(kMainTex);
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
  }
};

TEST_F(Textures, OffsetIsGameTimeTimesSpeedAlongEachDirection) {
  MeshRenderer* up = scroller("MovingTextures", 0.5f);
  MeshRenderer* left = scroller("MovingTextures_2", 0.25f);
  frames(50);  // 1 s
  expectOffset(up, {0, 0.5f});
  expectOffset(left, {-0.25f, 0});
  frames(100);
  expectOffset(up, {0, 1.5f});
  expectOffset(left, {-0.75f, 0});
  EXPECT_TRUE(loggedErrors().empty());
}

// Game time since the start, not since the component's own start.
TEST_F(Textures, ALateScrollerStartsAtTheOffsetOfTheWholeGameTime) {
  frames(100);  // 2 s before it exists
  MeshRenderer* up = scroller("MovingTextures", 1);
  frames(1);
  expectOffset(up, {0, 2.02f});
}

TEST_F(Textures, TimeScaleOfAHundredthScrollsAtAHundredthOfTheSpeed) {
  for (const char* cls : {"MovingTextures", "MovingTextures_2"}) {
    SCOPED_TRACE(cls);
    eng().reset();
    MeshRenderer* r = scroller(cls, 2);
    frames(50);
    const Vec2 atFullSpeed = r->getTextureOffset(kMainTex);
    ASSERT_GT(glm::length(atFullSpeed), 1.9f);
    Time::setTimeScale(0.01f);
    frames(500);  // 10 s of real time: 0.1 s of game time
    expectOffset(r, atFullSpeed * 1.1f);
    Time::setTimeScale(0);
    frames(50);
    expectOffset(r, atFullSpeed * 1.1f);
  }
}

TEST_F(Textures, WithoutAMeshRendererItLogsOnceAndCarriesOn) {
  Object* o = make("Bare");
  o->addComponent<MovingTextures>()->speed = 1;
  frames(5);
  EXPECT_EQ(loggedErrors().size(), 1u);
}

}  // namespace
}  // namespace aero::test
