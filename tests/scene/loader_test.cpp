// Scene files: building objects, fields, references, bindings, templates; and every kind of
// malformed input failing the whole file with a message that names where.
#include "scene_fixture.h"

#include "platform/core/binding.h"

namespace aero::test {
namespace {

// Holds a field of each kind the tests load, from plain values to references, lists and an event,
// plus members that record which calls arrived. Defaults such as 3 and "fuel" differ from the
// values in the JSON, so a field that was never set shows up.
class Gauge : public Behaviour {
 public:
  int count = 3;
  float level = 0.5f;
  bool lit = false;
  std::string label = "fuel";
  Vec3 offset{0, 0, 0};
  Color tint;
  Ref<Object> needle;
  Ref<Gauge> partner;
  std::vector<Ref<Object>> lamps;
  std::vector<int> table;
  Event onEmpty;
  int pressed = 0;
  // Starts at -1, so a call that passed 4 cannot be confused with no call.
  int lastArg = -1;
  // False until awake() has run with the needle already set, so one flag shows both that creation
  // was held back and that references came first.
  bool awakeSawNeedle = false;
  void press() { ++pressed; }
  void pressWith(int v) { lastArg = v; }
  void awake() override { awakeSawNeedle = static_cast<bool>(needle); }
};

}  // namespace
}  // namespace aero::test
using aero::test::Gauge;
// Fields and methods are found by these names. A binding can only reach what is registered with
// c.method, which is why "explode" is refused further down.
AERO_REGISTER(Gauge, Behaviour) {
  c.field("count", &Gauge::count);
  c.field("level", &Gauge::level);
  c.field("lit", &Gauge::lit);
  c.field("label", &Gauge::label);
  c.field("offset", &Gauge::offset);
  c.field("tint", &Gauge::tint);
  c.field("needle", &Gauge::needle);
  c.field("partner", &Gauge::partner);
  c.field("lamps", &Gauge::lamps);
  c.field("table", &Gauge::table);
  c.field("onEmpty", &Gauge::onEmpty);
  c.method("press", &Gauge::press);
  c.method("pressWith", &Gauge::pressWith);
}

namespace aero::test {
namespace {

using SceneLoader = SceneTest;

TEST_F(SceneLoader, BuildsObjectsFieldsAndReferences) {
  // Panel refers to "Other", which stands later in the text, and to its own child. References can
  // therefore be resolved only once every object exists, not while the objects are being read.
  auto r = build(R"({"objects": [
    {"name": "Panel", "tag": "Player", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"class": "Gauge", "count": 7, "level": 0.25, "lit": true, "label": "oil",
                     "offset": [1, 2, 3], "tint": "#ff000080", "needle": "Panel/Needle",
                     "partner": "Other", "lamps": ["Panel/Needle", "Other"], "table": [1, 2, 3],
                     "onEmpty": [{"target": "Other", "component": "Gauge", "method": "pressWith", "arg": 4},
                                 {"target": "Panel", "component": "Gauge", "method": "press"}]}],
     "children": [{"name": "Needle", "active": false}]},
    {"name": "Other", "components": [{"class": "Gauge", "enabled": false}]}
  ]})");
  // Ends the test on failure, since r.scene is dereferenced next. The condition keeps front() from
  // being called on an empty list.
  ASSERT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors.front());
  Scene& s = *r.scene;
  Object* panel = s.root("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tag(), "Player");
  EXPECT_EQ(panel->layer(), 5);
  EXPECT_TRUE(math::same(panel->transform()->localPosition(), Vec3(1, 2, 3)));
  EXPECT_NEAR(panel->transform()->localEulerAngles().y, 90, 1e-3);
  auto* g = panel->getComponent<Gauge>();
  EXPECT_EQ(g->count, 7);
  EXPECT_FLOAT_EQ(g->level, 0.25f);
  EXPECT_TRUE(g->lit);
  EXPECT_EQ(g->label, "oil");
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, and 128 / 255 is about
  // 0.502.
  EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(g->needle.get(), panel->findChild("Needle"));
  EXPECT_FALSE(panel->findChild("Needle")->activeSelf());
  // The JSON gives only the path "Other"; the type of the field, Ref<Gauge>, decides that the
  // component there is stored and not the object.
  EXPECT_EQ(g->partner.get(), s.root("Other")->getComponent<Gauge>());
  // "enabled" belongs to the component, while "active" on Needle belongs to the object.
  EXPECT_FALSE(g->partner->enabled());
  ASSERT_EQ(g->lamps.size(), 2u);
  EXPECT_EQ(g->table, (std::vector<int>{1, 2, 3}));
  // Dormant until activated: no creation callbacks yet.
  EXPECT_FALSE(g->awakeSawNeedle);
  EXPECT_FALSE(panel->activeInHierarchy());

  // Hands the scene over to the engine. The pointer g, taken before the move, is used after it, so
  // switching must keep the built objects and not make new ones.
  eng().switchScene(std::move(r.scene));
  EXPECT_TRUE(g->awakeSawNeedle) << "references are set before creation runs";
  // Runs both bindings: pressWith(4) on Other, which is g's partner and is reached although its
  // Gauge is disabled, and press() on g itself.
  invokeAll(g->onEmpty);
  EXPECT_EQ(g->partner->lastArg, 4);
  EXPECT_EQ(g->pressed, 1);
}

TEST_F(SceneLoader, MalformedInputFailsWholeFileNamingWhere) {
  // Each row is compared with the first error only, so a row should hold a single fault. In the
  // broken JSON row the stray comma stands after the line break, hence "test.json:2:".
  struct Row {
    const char* name;
    const char* json;
    const char* message;  // a part of the first error
  } rows[] = {
      {"broken JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "test.json:2:"},
      {"not an object", "[1, 2]", "must be a JSON object"},
      {"no objects", "{}", "needs \"objects\""},
      {"unknown top key", R"({"objects": [], "extra": 1})", "unknown key \"extra\""},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "A: unknown key \"colour\""},
      {"unknown class", R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})",
       "A: unknown class \"Nope\""},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "speed": 1}]}]})",
       "A: Gauge has no field \"speed\""},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "count": "three"}]}]})",
       "A: Gauge.count: expected a whole number"},
      {"fraction for int", R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "count": 1.5}]}]})",
       "Gauge.count: expected a whole number"},
      {"bad vector", R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "offset": [1, 2]}]}]})",
       "Gauge.offset: expected a list of 3 numbers"},
      {"unknown tag", R"({"objects": [{"name": "A", "tag": "Enemy"}]})", "A: unknown tag \"Enemy\""},
      {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})", "\"layer\" must be a whole number from 0 to 31"},
      {"missing reference", R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "needle": "A/Missing"}]}]})",
       "A: Gauge.needle: no object at path \"A/Missing\""},
      {"reference to object without component",
       R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "partner": "B"}]}, {"name": "B"}]})",
       "object \"B\" has no Gauge"},
      {"binding to unknown method",
       R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "onEmpty": [{"target": "A", "component": "Gauge", "method": "explode"}]}]}]})",
       "class Gauge has no method \"explode\""},
      {"binding argument of the wrong kind",
       R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "onEmpty": [{"target": "A", "component": "Gauge", "method": "pressWith", "arg": "x"}]}]}]})",
       "Gauge.pressWith takes an int argument"},
      {"nested path in error",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"class": "Nope"}]}]}]})",
       "A/B: unknown class \"Nope\""},
      {"unknown template", R"({"objects": [{"template": "ghost"}]})", "unknown template \"ghost\""},
      {"transform as a component", R"({"objects": [{"name": "A", "components": [{"class": "Transform"}]}]})",
       "class Transform cannot be added"},
      {"array element", R"({"objects": [{"name": "A", "components": [{"class": "Gauge", "table": [1, "x"]}]}]})",
       "Gauge.table: [1]: expected a whole number"},
  };
  for (auto& row : rows) {
    auto r = build(row.json);
    EXPECT_FALSE(r.ok()) << row.name;
    // front() below needs at least one error.
    ASSERT_FALSE(r.errors.empty()) << row.name;
    EXPECT_NE(r.errors.front().find(row.message), std::string::npos)
        << row.name << ": got \"" << r.errors.front() << "\"";
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test: 0 when the message begins with the file name, npos otherwise.
    EXPECT_EQ(r.errors.front().rfind("test.json", 0), 0u) << row.name << " names the file";
  }
}

TEST_F(SceneLoader, CollectAllReportsEveryFault) {
  // The last argument asks for every fault instead of a stop at the first; build() leaves it out.
  // Two objects with one fault each must give exactly two errors.
  auto r = buildSceneText(R"({"objects": [
      {"name": "A", "components": [{"class": "Nope"}]},
      {"name": "B", "components": [{"class": "Gauge", "speed": 1}]}]})",
                          "x.json", "X", 0, true);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.errors.size(), 2u);
}

TEST_F(SceneLoader, TemplatesWithOverridesAndRelativeReferences) {
  // Paths in a template start at its root: "." is the root itself and "Face/Needle" a descendant.
  // They have to be resolved anew for each instance.
  writeTemplate("gauge", R"({"root": {"name": "Gauge", "components": [
      {"class": "Gauge", "count": 1, "needle": "Face/Needle", "partner": ".",
       "onEmpty": [{"target": ".", "component": "Gauge", "method": "press"}]}],
    "children": [{"name": "Face", "children": [{"name": "Needle", "components": [{"class": "Gauge", "count": 9}]}]}]}})");
  // Left takes the template nearly as it is. Right lists a Gauge again, which changes the
  // template's own Gauge instead of adding a second, and its overrides are keyed by the path below
  // the instance's root.
  auto r = build(R"({"objects": [
    {"name": "Left", "template": "gauge", "position": [-1, 0, 0]},
    {"name": "Right", "template": "gauge", "components": [{"class": "Gauge", "count": 2, "lit": true}],
     "overrides": {"Face/Needle": {"active": false, "components": [{"class": "Gauge", "count": 5, "needle": "Left"}]}}}
  ]})");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  Object* left = r.scene->root("Left");
  Object* right = r.scene->root("Right");
  auto* gl = left->getComponent<Gauge>();
  auto* gr = right->getComponent<Gauge>();
  EXPECT_EQ(gl->count, 1);
  EXPECT_EQ(gr->count, 2);
  EXPECT_TRUE(gr->lit);
  // Template references resolve inside each instance.
  EXPECT_EQ(gl->needle.get(), left->findChild("Face/Needle"));
  // Right's entry sets only count and lit, so the needle still comes from the template: fields
  // that are not named keep their template value.
  EXPECT_EQ(gr->needle.get(), right->findChild("Face/Needle"));
  EXPECT_EQ(gr->partner.get(), gr);
  // Overrides: scene paths resolve from the scene.
  Object* needle = right->findChild("Face/Needle");
  EXPECT_FALSE(needle->activeSelf());
  EXPECT_EQ(needle->getComponent<Gauge>()->count, 5);
  // "Left" is a root of the scene and no child of the template, so it can be found only when the
  // path is resolved from the scene.
  EXPECT_EQ(needle->getComponent<Gauge>()->needle.get(), left);
  // The template's 9 is still there after Right changed its needle to 5, so an override stays
  // within its own instance.
  EXPECT_EQ(left->findChild("Face/Needle")->getComponent<Gauge>()->count, 9);
}

TEST_F(SceneLoader, TemplateErrors) {
  // The template names itself as a child, which without a check for cycles would expand for ever.
  writeTemplate("loop", R"({"root": {"name": "L", "children": [{"template": "loop"}]}})");
  // The row that uses this one gives the instance the name "X", and the message must carry that
  // name and not the template's "B".
  writeTemplate("bad", R"({"root": {"name": "B", "components": [{"class": "Gauge", "count": "x"}]}})");
  writeTemplate("noroot", R"({"name": "x"})");
  struct Row {
    const char* json;
    const char* message;
  } rows[] = {
      {R"({"objects": [{"template": "loop"}]})", "includes itself"},
      {R"({"objects": [{"name": "X", "template": "bad"}]})", "X: Gauge.count: expected a whole number"},
      {R"({"objects": [{"template": "noroot"}]})", "needs a \"root\""},
      {R"({"objects": [{"template": "bad", "overrides": {"Nope": {"active": false}}}]})",
       "override names no child \"Nope\""},
  };
  for (auto& row : rows) {
    auto r = build(row.json);
    ASSERT_FALSE(r.ok()) << row.json;
    // Searches every error, because the last row pairs a bad count with an override that names no
    // child, and the awaited message need not come first.
    bool found = false;
    for (auto& e : r.errors) found = found || e.find(row.message) != std::string::npos;
    EXPECT_TRUE(found) << row.message << " in " << r.errors.front();
  }
}

TEST_F(SceneLoader, TemplateAssetInstantiatesWithRemappedReferences) {
  // Has to be written before findAsset looks the template up by its file name.
  writeTemplate("pair", R"({"root": {"name": "Pair", "components": [{"class": "Gauge", "needle": "Tip"}],
                            "children": [{"name": "Tip"}]}})");
  Template* t = Template::findAsset("pair");
  ASSERT_NE(t, nullptr);
  Object* a = t->instantiate();
  Object* b = t->instantiate();
  // Instances made at run time are active at once, whereas objects from build() stay dormant until
  // their scene is switched to.
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->getComponent<Gauge>()->needle.get(), a->findChild("Tip"));
  EXPECT_EQ(b->getComponent<Gauge>()->needle.get(), b->findChild("Tip"));
  // Rules out that both instances hold the same Tip.
  EXPECT_NE(a->findChild("Tip"), b->findChild("Tip"));
  EXPECT_TRUE(assetExists("Template", "pair"));
  EXPECT_FALSE(assetExists("Template", "../pair"));
}

}  // namespace
}  // namespace aero::test
