// The dance show: each costume tag dresses the dancer and plays its dance; the superhero
// comes between two bursts of the effect on a fixed timeline; other tags do nothing.
#include <ostream>

#include "mission_scripts/fixture.h"
#include "missions/superhero_enable.h"
#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace aero::test {
namespace {

const Color kCostumes[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};  // hero1..4

// Holds the stage, the dancer and the two hidden props that each test reads back. SetUp creates
// them with both props off, so a prop found active was switched on by the show.
class DanceShow : public MissionFixture {
 protected:
  void SetUp() override {
    MissionFixture::SetUp();
    show = volume<superheroEnable>("Stage");
    Material* heroes[] = {&show->hero1, &show->hero2, &show->hero3, &show->hero4};
    // The four colours differ from one another, so comparing the dancer's colour with one entry
    // tells exactly which hero material was put on.
    for (int i = 0; i < 4; ++i) heroes[i]->color = kCostumes[i];
    Object* dancer = make("Dancer");
    skin = dancer->addComponent<SkinnedMeshRenderer>();
    // Grey matches none of the costumes, which lets OtherTagsChangeNothing recognise a dancer that
    // was left alone.
    skin->color = Color{0.5f, 0.5f, 0.5f, 1};
    show->_herosoper = dancer;
    anim = make("Dance floor")->addComponent<Animation>();
    // With automatic play on, isPlaying could be true without any visitor.
    anim->playAutomatically = false;
    for (int i = 1; i <= 7; ++i) {
      AnimationClipData clip;
      clip.name = "Dance" + std::to_string(i);
      clip.length = 20;
      anim->clips.push_back(clip);
    }
    show->AnimDance = anim;
    effect = hidden("Effect");
    superhero = hidden("Superhero");
    show->Effect = effect;
    show->Superhero = superhero;
    frames(1);
  }
  Object* hidden(const std::string& name) {
    Object* o = make(name);
    o->setActive(false);
    return o;
  }
  // A visitor with its costume (hidden) and its plain look (shown) as children 0 and 1.
  Object* guest(const std::string& tag) {
    // Costume must be created before Plain, because creation order gives them child indices 0 and
    // 1. Both members are overwritten on each call and so refer to the latest guest.
    Object* g = visitor(tag);
    costume = make("Costume", g);
    costume->setActive(false);
    plain = make("Plain", g);
    return g;
  }

  superheroEnable* show = nullptr;
  SkinnedMeshRenderer* skin = nullptr;
  Animation* anim = nullptr;
  Object *effect = nullptr, *superhero = nullptr, *costume = nullptr, *plain = nullptr;
};

struct DanceCase {
  const char* tag;
  // Index into kCostumes.
  int costume;  // hero1 = 0
  const char* clip;
};
// Lets GoogleTest print a failing case by its tag instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const DanceCase& c) { return os << c.tag; }

class Costumes : public DanceShow, public ::testing::WithParamInterface<DanceCase> {};

TEST_P(Costumes, DressTheDancerAndPlayTheirDance) {
  const DanceCase& c = GetParam();
  // Stops in the frame the effect appears, so the checks below see the state at the start of the
  // show, before the superhero is due.
  enter(guest(c.tag), Vec3(0), [&] { return effect->activeSelf(); });
  ASSERT_TRUE(effect->activeSelf());
  EXPECT_EQ(skin->material().color, kCostumes[c.costume]);
  EXPECT_TRUE(anim->isPlaying(c.clip));
  EXPECT_TRUE(costume->activeSelf());
  EXPECT_FALSE(plain->activeSelf());
  EXPECT_FALSE(superhero->activeSelf());
  EXPECT_TRUE(loggedErrors().empty());
}

// Seven tags share four materials, so some colours repeat while the clip differs: superhero1 and
// superhero4 both expect index 1, but Dance2 and Dance5. Checking colour and clip together tells
// such tags apart.
INSTANTIATE_TEST_SUITE_P(Tags, Costumes,
                         ::testing::Values(DanceCase{"superhero", 0, "Dance1"},
                                           DanceCase{"superhero1", 1, "Dance2"},
                                           DanceCase{"superhero2", 2, "Dance3"},
                                           DanceCase{"superhero3", 3, "Dance4"},
                                           DanceCase{"superhero4", 1, "Dance5"},
                                           DanceCase{"superhero5", 2, "Dance6"},
                                           DanceCase{"superhero6", 0, "Dance7"}));

TEST_F(DanceShow, TheSuperheroComesBetweenTwoBurstsOfTheEffect) {
  enter(guest("superhero3"), Vec3(0), [&] { return effect->activeSelf(); });
  // Read after enter() has stopped, so time zero is the frame in which the effect came on.
  const double t0 = Time::time();
  struct Moment {
    double at;  // seconds after the entry
    bool superhero, effect;
  };
  // Rows come in pairs around a change: 1.7 and 1.9 bracket the swap to the superhero, 5.8 and 6.0
  // the second burst, 7.6 and 7.8 the end. A 0.1 s margin is five frames of 0.02 s. The row at 12
  // checks that nothing comes back.
  const Moment timeline[] = {
      {1.7, false, true}, {1.9, true, false}, {5.8, true, false},
      {6.0, true, true},  {7.6, true, true},  {7.8, false, false}, {12, false, false},
  };
  for (const Moment& m : timeline) {
    // Time only moves forward here, so the rows must stay in ascending order.
    until(t0, m.at);
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    EXPECT_EQ(superhero->activeSelf(), m.superhero);
    EXPECT_EQ(effect->activeSelf(), m.effect);
  }
}

TEST_F(DanceShow, OtherTagsChangeNothing) {
  for (const char* tag : {"Player", "Planecol"}) {
    SCOPED_TRACE(tag);
    Object* g = guest(tag);
    enter(g);
    // Two seconds reach past the 1.7 to 1.9 s swap, so a show started by mistake would have been
    // seen by now.
    seconds(2);
    EXPECT_EQ(skin->material().color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(superhero->activeSelf());
    EXPECT_FALSE(costume->activeSelf());
    EXPECT_TRUE(plain->activeSelf());
    // Removes this guest so that the next tag enters an empty volume.
    eng().destroy(g);
    frames(1);
  }
}

TEST_F(DanceShow, AGuestWithoutTheTwoLooksStillStartsTheShow) {
  Object* g = visitor("superhero");  // no children
  enter(g, Vec3(0), [&] { return effect->activeSelf(); });
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(anim->isPlaying("Dance1"));
  EXPECT_EQ(loggedErrors().size(), 2u);  // child 0 and child 1, once each
}

}  // namespace
}  // namespace aero::test
