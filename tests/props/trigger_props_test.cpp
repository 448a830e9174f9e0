// The volumes that switch scene objects as the player passes: they act only for their own
// tag (that of the object owning the entering collider) and leave everything else alone.

#include <functional>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "props/barrier_trigger.h"
#include "props/complete_effects.h"
#include "props/fixture.h"
#include "props/object_on.h"
#include "props/particles_triggers.h"
#include "props/plan_on.h"

namespace aero::test {
namespace {

class TriggerProps : public PropsTest {
 protected:
  Object* hidden(const std::string& name) {
    Object* o = make(name);
    o->setActive(false);
    return o;
  }
  // A point light on its own object, switched off.
  Light* darkLight() {
    Object* o = make("Lamp");
    auto* light = o->addComponent<Light>();
    light->type = Light::Type::Point;
    light->setEnabled(false);
    return light;
  }
};

TEST_F(TriggerProps, EachVolumeActsForItsOwnTagOnly) {
  // Each case builds its volume and targets and reports whether the volume acted.
  struct Case {
    const char* component;
    const char* tag;  // the visitor it acts for
    std::function<std::function<bool()>()> build;
  };
  const Case cases[] = {
      {"PlanOn", "Player",
       [this] {
         Object* plan = hidden("Plan");
         auto* v = volume<PlanOn>();
         v->Plan = plan;
         Object* self = v->object();
         return std::function<bool()>([=] { return plan->activeSelf() && !self->activeSelf(); });
       }},
      {"Particles_triggers", "Player",
       [this] {
         auto* v = volume<Particles_triggers>();
         Object* c1 = hidden("Canon1");
         Object* c2 = hidden("Canon2");
         v->canon1 = c1;
         v->canon2 = c2;
         return std::function<bool()>([=] { return c1->activeSelf() && c2->activeSelf(); });
       }},
      {"CompleteEffects", "confeti",
       [this] {
         Object* particles = hidden("Particles");
         volume<CompleteEffects>()->Particles = particles;
         return std::function<bool()>([=] { return particles->activeSelf(); });
       }},
      {"BarrierTrigger", "Player",
       [this] {
         auto* cubes = make("Cubes")->addComponent<Animator>();
         cubes->setEnabled(false);
         volume<BarrierTrigger>()->AnimCubes = cubes;
         return std::function<bool()>([=] { return cubes->enabled(); });
       }},
      {"ObjectOn_", "Player",
       [this] {
         Light* light = darkLight();
         auto* v = volume<ObjectOn_>();
         v->pointLight = light;
         auto* box = v->getComponent<BoxCollider>();
         return std::function<bool()>([=] { return light->enabled() && !box->enabled(); });
       }},
  };
  for (const Case& c : cases) {
    for (const char* tag : {"Player", "confeti", "Finish", "Untagged"}) {
      SCOPED_TRACE(testing::Message() << c.component << " entered by " << tag);
      eng().reset();
      auto acted = c.build();
      ASSERT_FALSE(acted());
      enter(visitor(tag));
      EXPECT_EQ(acted(), std::string(tag) == c.tag);
    }
  }
  EXPECT_TRUE(loggedErrors().empty());
}

// The tag that counts is the collider's own object's, not its body's.
TEST_F(TriggerProps, TheColliderOwnersTagDecides) {
  Object* plan = hidden("Plan");
  volume<PlanOn>()->Plan = plan;
  Object* body = visitor("Player", "Aircraft");
  body->getComponent<BoxCollider>()->setEnabled(false);
  Object* wing = make("Wing", body);
  wing->addComponent<BoxCollider>();
  enter(body);
  EXPECT_FALSE(plan->activeSelf());

  wing->setTag("Player");
  body->setTag("Untagged");
  body->transform()->setPosition(Vec3(0, 0, -10));
  frames(2);
  enter(body);
  EXPECT_TRUE(plan->activeSelf());
}

TEST_F(TriggerProps, ObjectOnLightsForFiveSecondsThenTurnsTheLightsObjectOff) {
  Light* light = darkLight();
  auto* v = volume<ObjectOn_>();
  v->pointLight = light;
  enter(visitor("Player"));  // entered 3 frames before its end
  ASSERT_TRUE(light->enabled());
  seconds(4.8);
  EXPECT_TRUE(light->object()->activeSelf());
  seconds(0.3);
  EXPECT_FALSE(light->object()->activeSelf());
  EXPECT_TRUE(v->object()->activeSelf());  // only its volume went off
  EXPECT_TRUE(loggedErrors().empty());
}

// The volume switched itself off: passing again schedules nothing more.
TEST_F(TriggerProps, ObjectOnActsOnce) {
  Light* light = darkLight();
  auto* v = volume<ObjectOn_>();
  v->pointLight = light;
  Object* player = visitor("Player");
  enter(player);
  seconds(5.2);
  ASSERT_FALSE(light->object()->activeSelf());
  light->object()->setActive(true);
  player->transform()->setPosition(Vec3(0, 0, -10));
  frames(2);
  enter(player);
  seconds(6);
  EXPECT_TRUE(light->object()->activeSelf());
  EXPECT_FALSE(v->getComponent<BoxCollider>()->enabled());
}

TEST_F(TriggerProps, PlanOnActsOnceSinceItsObjectGoesOff) {
  Object* plan = hidden("Plan");
  auto* v = volume<PlanOn>();
  v->Plan = plan;
  Object* player = visitor("Player");
  enter(player);
  ASSERT_TRUE(plan->activeSelf());
  plan->setActive(false);
  player->transform()->setPosition(Vec3(0, 0, -10));
  frames(2);
  enter(player);
  EXPECT_FALSE(plan->activeSelf());
  EXPECT_FALSE(v->object()->activeSelf());
}

// A missing reference is the scene's fault: logged once with the object, no crash.
TEST_F(TriggerProps, AnUnsetTargetIsLoggedAndSkipped) {
  Object* canon = hidden("Canon1");
  volume<Particles_triggers>()->canon1 = canon;
  enter(visitor("Player"));
  EXPECT_TRUE(canon->activeSelf());
  ASSERT_EQ(loggedErrors().size(), 1u);
  EXPECT_NE(loggedErrors()[0].find("Volume"), std::string::npos);
  EXPECT_NE(loggedErrors()[0].find("canon2"), std::string::npos);
}

}  // namespace
}  // namespace aero::test
