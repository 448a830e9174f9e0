// Finding objects, children, instantiation and reparenting.
#include "support/harness.h"

namespace aero::test {
namespace {

class Holder : public Behaviour {
 public:
  Ref<Object> target;
  Ref<Holder> peer;
  int created = 0;
  void awake() override { ++created; }
};

}  // namespace
}  // namespace aero::test
using aero::test::Holder;
AERO_REGISTER(Holder, Behaviour) {
  c.field("target", &Holder::target);
  c.field("peer", &Holder::peer);
}

namespace aero::test {
namespace {

using Objects = EngineTest;

TEST_F(Objects, FindByNameAndTagSkipsInactiveButChildLookupsDoNot) {
  setTagList({"Untagged", "Player", "Water"});
  Object* root = make("Root");
  Object* a = make("A", root);
  Object* hidden = make("Hidden", root);
  Object* deep = make("Deep", hidden);
  hidden->setActive(false);
  a->setTag("Player");
  deep->setTag("Water");

  EXPECT_EQ(eng().find("A"), a);
  EXPECT_EQ(eng().find("Root/A"), a);
  EXPECT_EQ(eng().find("Deep"), nullptr);
  EXPECT_EQ(eng().find("Root/Hidden/Deep"), nullptr);
  EXPECT_EQ(eng().findWithTag("Player"), a);
  EXPECT_EQ(eng().findWithTag("Water"), nullptr);
  EXPECT_EQ(root->findChild("Hidden/Deep"), deep);
  EXPECT_EQ(root->child(1), hidden);
  EXPECT_EQ(root->child(7), nullptr);
  EXPECT_EQ(deep->path(), "Root/Hidden/Deep");

  a->setTag("NotATag");
  EXPECT_EQ(a->tag(), "Player");
  EXPECT_EQ(loggedErrors().size(), 1u);
}

TEST_F(Objects, InstantiateCopiesTheSubtreeAndRemapsInnerReferences) {
  Object* outside = make("Outside");
  Object* proto = make("Proto");
  Object* tip = make("Tip", proto);
  auto* h = proto->addComponent<Holder>();
  auto* ht = tip->addComponent<Holder>();
  h->target = tip;
  h->peer = ht;
  ht->target = outside;  // outside the copied tree: kept
  tip->setActive(false);

  Object* copy = eng().instantiate(*proto);
  auto* ch = copy->getComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  Object* copyTip = copy->findChild("Tip");
  ASSERT_NE(copyTip, nullptr);
  EXPECT_NE(copyTip, tip);
  EXPECT_EQ(ch->target.get(), copyTip);
  EXPECT_EQ(ch->peer.get(), copyTip->getComponent<Holder>());
  EXPECT_EQ(copyTip->getComponent<Holder>()->target.get(), outside);
  EXPECT_EQ(ch->created, 1) << "created at once";
  EXPECT_FALSE(copyTip->activeSelf());
  EXPECT_EQ(copyTip->getComponent<Holder>()->created, 0) << "inactive parts wait for activation";
}

TEST_F(Objects, ReparentingKeepsWorldPositionAndFollowsActivity) {
  Object* a = make("A");
  a->transform()->setPosition({10, 0, 0});
  Object* b = make("B");
  b->transform()->setPosition({3, 4, 5});
  b->setParent(a);
  EXPECT_TRUE(math::same(b->transform()->position(), Vec3(3, 4, 5)));
  EXPECT_TRUE(math::same(b->transform()->localPosition(), Vec3(-7, 4, 5)));
  a->setActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  b->setParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
  b->setParent(b);  // refused
  EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(Objects, TransformsComposeThroughParents) {
  Object* a = make("A");
  Object* b = make("B", a);
  a->transform()->setLocalPosition({1, 0, 0});
  a->transform()->setLocalEulerAngles({0, 90, 0});
  a->transform()->setLocalScale({2, 2, 2});
  b->transform()->setLocalPosition({0, 0, 1});
  EXPECT_LT(glm::length(b->transform()->position() - Vec3(3, 0, 0)), 1e-5f);
  EXPECT_LT(glm::length(b->transform()->forward() - Vec3(1, 0, 0)), 1e-5f);
  b->transform()->setPosition({1, 0, 0});
  EXPECT_LT(glm::length(b->transform()->localPosition()), 1e-5f);
  std::uint64_t v = b->transform()->version();
  b->transform()->translate({0, 1, 0});
  EXPECT_GT(b->transform()->version(), v);
}

TEST_F(Objects, WorldValuesReadAfterAnyChangeAboveAreFresh) {
  // World matrices are cached between changes; every kind of change above a child shows.
  Object* root = make("Root");
  Object* mid = make("Mid", root);
  Object* leaf = make("Leaf", mid);
  Object* other = make("Other");
  other->transform()->setLocalPosition({0, 10, 0});
  leaf->transform()->setLocalPosition({0, 0, 1});
  auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4f; };
  EXPECT_TRUE(near(leaf->transform()->position(), Vec3(0, 0, 1)));  // cached now
  root->transform()->setLocalPosition({5, 0, 0});
  EXPECT_TRUE(near(leaf->transform()->position(), Vec3(5, 0, 1)));
  mid->transform()->setLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(near(leaf->transform()->position(), Vec3(6, 0, 0)));
  EXPECT_TRUE(near(leaf->transform()->forward(), Vec3(1, 0, 0)));
  root->transform()->setLocalScale({2, 2, 2});
  EXPECT_TRUE(near(leaf->transform()->position(), Vec3(7, 0, 0)));
  EXPECT_TRUE(near(leaf->transform()->inverseTransformPoint(Vec3(7, 0, 2)), Vec3(-1, 0, 0)));
  // A new parent without keeping the world pose: the old local values under the new parent.
  mid->setParent(other, /*keepWorldPosition=*/false);
  EXPECT_TRUE(near(leaf->transform()->position(), Vec3(1, 10, 0)));
  EXPECT_TRUE(near(leaf->transform()->forward(), Vec3(1, 0, 0)));
  mid->setParent(nullptr, /*keepWorldPosition=*/false);
  EXPECT_TRUE(near(leaf->transform()->position(), Vec3(1, 0, 0)));
}

TEST_F(Objects, WorldValuesStayFreshWhateverWasReadOrWrittenBefore) {
  // Each transform caches its own world pose; interleave reads of one branch with writes
  // above and below the other, so that some caches are fresh and some stale at each write.
  Object* root = make("Root");
  Object* a = make("A", root);
  Object* b = make("B", root);
  Object* leaf = make("Leaf", b);
  a->transform()->setLocalPosition({1, 0, 0});
  b->transform()->setLocalPosition({0, 1, 0});
  leaf->transform()->setLocalPosition({0, 0, 1});
  auto near = [](Vec3 x, Vec3 y) { return glm::length(x - y) < 1e-4f; };
  struct Step {
    const char* what;
    void (*change)(Object* root, Object* a, Object* b, Object* leaf);
    Vec3 a, b, leaf;  // world positions afterwards
  };
  const Step steps[] = {
      {"read only", [](Object*, Object*, Object*, Object*) {}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}},
      {"root moved", [](Object* r, Object*, Object*, Object*) { r->transform()->setLocalPosition({0, 0, 5}); },
       {1, 0, 5}, {0, 1, 5}, {0, 1, 6}},
      {"leaf moved, then root turned",
       [](Object* r, Object*, Object*, Object* l) {
         l->transform()->setLocalPosition({0, 0, 2});
         r->transform()->setLocalEulerAngles({0, 90, 0});
       },
       {0, 0, 4}, {0, 1, 5}, {2, 1, 5}},
      {"b scaled", [](Object*, Object*, Object* bb, Object*) { bb->transform()->setLocalScale({3, 3, 3}); },
       {0, 0, 4}, {0, 1, 5}, {6, 1, 5}},
      {"leaf moved under a", [](Object*, Object* aa, Object*, Object* l) { l->setParent(aa, false); },
       {0, 0, 4}, {0, 1, 5}, {2, 0, 4}},
      {"a moved in world space", [](Object*, Object* aa, Object*, Object*) { aa->transform()->setPosition({0, 7, 0}); },
       {0, 7, 0}, {0, 1, 5}, {2, 7, 0}},
  };
  for (const Step& s : steps) {
    s.change(root, a, b, leaf);
    // Read in a different order each time, so that caches are filled from different ends.
    if (s.what[0] == 'l') (void)leaf->transform()->position();
    EXPECT_TRUE(near(a->transform()->position(), s.a)) << s.what;
    EXPECT_TRUE(near(leaf->transform()->position(), s.leaf)) << s.what;
    EXPECT_TRUE(near(b->transform()->position(), s.b)) << s.what;
    EXPECT_TRUE(near(leaf->transform()->transformPoint(Vec3(0)), s.leaf)) << s.what;
    EXPECT_TRUE(near(leaf->transform()->inverseTransformPoint(s.leaf), Vec3(0))) << s.what;
  }
}

// Writing the value a transform already holds still counts as a write (physics moves the body
// of a transform whose version moved) while world poses below stay right through any mix of
// repeated and changing writes, moves and turns, whichever world value was read last.
TEST_F(Objects, RepeatedWritesStillCountAndWorldPosesFollowTheChanges) {
  Object* root = make("Root");
  Object* leaf = make("Leaf", root);
  Transform* r = root->transform();
  r->setLocalPosition({1, 0, 0});
  leaf->transform()->setLocalPosition({0, 0, 1});
  auto near = [](Vec3 x, Vec3 y) { return glm::length(x - y) < 1e-4f; };
  struct Step {
    const char* what;
    void (*write)(Transform* t);
    Vec3 leaf, forward;  // the leaf's world position and forward afterwards
  };
  const Step steps[] = {
      {"the same position", [](Transform* t) { t->setLocalPosition({1, 0, 0}); }, {1, 0, 1}, {0, 0, 1}},
      {"the same rotation", [](Transform* t) { t->setLocalRotation(t->localRotation()); }, {1, 0, 1}, {0, 0, 1}},
      {"the same scale", [](Transform* t) { t->setLocalScale({1, 1, 1}); }, {1, 0, 1}, {0, 0, 1}},
      {"a new position", [](Transform* t) { t->setLocalPosition({2, 0, 0}); }, {2, 0, 1}, {0, 0, 1}},
      {"it again", [](Transform* t) { t->setLocalPosition({2, 0, 0}); }, {2, 0, 1}, {0, 0, 1}},
      {"a turn", [](Transform* t) { t->setLocalEulerAngles({0, 90, 0}); }, {3, 0, 0}, {1, 0, 0}},
      {"the same turn", [](Transform* t) { t->setLocalEulerAngles({0, 90, 0}); }, {3, 0, 0}, {1, 0, 0}},
      {"a move after the turn", [](Transform* t) { t->translate({0, 0, 1}); }, {4, 0, 0}, {1, 0, 0}},
      {"a new scale", [](Transform* t) { t->setLocalScale({2, 2, 2}); }, {5, 0, 0}, {1, 0, 0}},
      {"a turn in world space", [](Transform* t) { t->rotate({0, 90, 0}, false); }, {3, 0, -2}, {0, 0, -1}},
      {"the same world position", [](Transform* t) { t->setPosition(t->position()); }, {3, 0, -2}, {0, 0, -1}},
  };
  int i = 0;
  for (const Step& s : steps) {
    // The leaf's world pose is cached before each write: its matrix, its rotation, or both.
    if (i % 3 != 1) (void)leaf->transform()->position();
    if (i % 3 != 0) (void)leaf->transform()->forward();
    ++i;
    const std::uint64_t version = r->version(), global = Transform::globalVersion();
    s.write(r);
    EXPECT_GT(r->version(), version) << s.what;
    EXPECT_GT(Transform::globalVersion(), global) << s.what;
    if (i % 2) {
      EXPECT_TRUE(near(leaf->transform()->forward(), s.forward)) << s.what;
    }
    EXPECT_TRUE(near(leaf->transform()->position(), s.leaf)) << s.what;
    EXPECT_TRUE(near(leaf->transform()->forward(), s.forward)) << s.what;
    EXPECT_TRUE(near(leaf->transform()->inverseTransformPoint(s.leaf), Vec3(0))) << s.what;
  }
}

}  // namespace
}  // namespace aero::test

#include "platform/core/binding.h"
#include "platform/ui/object_switch.h"

namespace aero::test {
namespace {

// A kept lookup finds what getComponent finds: the first one, the next once that one is gone,
// nothing when there is none, and one added later.
TEST_F(Objects, AKeptSiblingLookupFindsWhatGetComponentFinds) {
  Object* o = make("Keeper");
  auto* asker = o->addComponent<Holder>();
  SiblingRef<ObjectSwitch> kept;
  EXPECT_EQ(kept.get(*asker), nullptr);
  auto* first = o->addComponent<ObjectSwitch>();
  auto* second = o->addComponent<ObjectSwitch>();
  EXPECT_EQ(kept.get(*asker), first);
  EXPECT_EQ(kept.get(*asker), first);
  eng().destroy(first);  // at the end of the frame: until then both still find it
  EXPECT_FALSE(first->destroying());
  EXPECT_EQ(kept.get(*asker), o->getComponent<ObjectSwitch>());
  EXPECT_EQ(kept.get(*asker), first);
  step(1, 0.02);
  EXPECT_EQ(kept.get(*asker), o->getComponent<ObjectSwitch>());
  EXPECT_EQ(kept.get(*asker), second);
  eng().destroy(second);
  step(1, 0.02);
  EXPECT_EQ(kept.get(*asker), nullptr);
  auto* third = o->addComponent<ObjectSwitch>();
  EXPECT_EQ(kept.get(*asker), third);
  EXPECT_FALSE(third->destroying());
}

TEST_F(Objects, ObjectSwitchShowsAndHidesItsTargetFromABinding) {
  Object* panel = make("Panel");
  Object* button = make("Close");
  auto* sw = button->addComponent<ObjectSwitch>();
  sw->target = panel;
  const MethodInfo* hide = sw->classInfo().findMethod("Hide");
  ASSERT_NE(hide, nullptr);
  Binding b{Ref<Component>(sw), hide, {}};
  b.invoke();
  EXPECT_FALSE(panel->activeSelf());
  sw->Toggle();
  EXPECT_TRUE(panel->activeSelf());
  sw->target.reset();  // its own object
  sw->Hide();
  EXPECT_FALSE(button->activeSelf());
}

}  // namespace
}  // namespace aero::test
