// Component::need: a scene reference that must be set, with one error per component and field.
#include "support/harness.h"

namespace aero::test {
namespace {

// Holds the two shapes of reference that need() accepts, a single one and a list.
class Needy : public Behaviour {
 public:
  Ref<Object> target;
  std::vector<Ref<Object>> list;
};

}  // namespace
}  // namespace aero::test
using aero::test::Needy;
AERO_REGISTER(Needy, Behaviour) {
  c.field("target", &Needy::target);
  c.field("list", &Needy::list);
}

namespace aero::test {
namespace {

using Need = EngineTest;

TEST_F(Need, ASetReferenceIsReturnedWithoutAnyError) {
  Object* rig = make("Rig");
  Object* a = make("A");
  auto* n = rig->addComponent<Needy>();
  n->target = a;
  n->list = {Ref<Object>(a)};
  // The name passed as text is what an error message would show, so it should match the field
  // given.
  EXPECT_EQ(n->need(n->target, "target"), a);
  EXPECT_EQ(n->need(n->list, 0, "list"), a);
  EXPECT_TRUE(loggedErrors().empty());
}

TEST_F(Need, AnUnsetReferenceLogsOnceNamingObjectClassAndField) {
  Object* parent = make("Level");
  Object* rig = make("Rig", parent);
  auto* n = rig->addComponent<Needy>();
  // Each call returns null, but the three failures together log one message.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(n->need(n->target, "target"), nullptr);
  ASSERT_EQ(loggedErrors().size(), 1u);
  // The object is named by its full path from the root, which tells apart objects of the same name
  // under different parents.
  EXPECT_EQ(loggedErrors()[0], "Level/Rig: Needy.target is not set or was destroyed");

  // Another component of the same class is another place.
  auto* other = make("Other")->addComponent<Needy>();
  EXPECT_EQ(other->need(other->target, "target"), nullptr);
  ASSERT_EQ(loggedErrors().size(), 2u);
  EXPECT_EQ(loggedErrors()[1], "Other: Needy.target is not set or was destroyed");
}

TEST_F(Need, ListEntriesNameTheirIndexAndAnIndexPastTheEndIsUnset) {
  Object* a = make("A");
  auto* n = make("Rig")->addComponent<Needy>();
  n->list = {Ref<Object>(a), Ref<Object>()};
  EXPECT_EQ(n->need(n->list, 1, "list"), nullptr);
  // Index 5 in a list of two gives null and a message of its own. Asking for index 1 again then
  // adds nothing, so repeats are tracked per index.
  EXPECT_EQ(n->need(n->list, 5, "list"), nullptr);
  EXPECT_EQ(n->need(n->list, 1, "list"), nullptr);
  EXPECT_EQ(loggedErrors(), (std::vector<std::string>{"Rig: Needy.list[1] is not set or was destroyed",
                                                      "Rig: Needy.list[5] is not set or was destroyed"}));
}

TEST_F(Need, ADestroyedTargetCountsAsUnset) {
  Object* a = make("A");
  auto* n = make("Rig")->addComponent<Needy>();
  n->target = a;
  n->list = {Ref<Object>(a)};
  eng().destroy(a);
  // The destroy takes effect at the end of this frame; before it both references would still find
  // a and log nothing.
  step();
  EXPECT_EQ(n->need(n->target, "target"), nullptr);
  EXPECT_EQ(n->need(n->list, 0, "list"), nullptr);
  // A reference that was set and then lost is reported in the same words as one never set, once
  // for each field.
  EXPECT_EQ(loggedErrors(), (std::vector<std::string>{"Rig: Needy.target is not set or was destroyed",
                                                      "Rig: Needy.list[0] is not set or was destroyed"}));
}

}  // namespace
}  // namespace aero::test
