// Scene files at the edges of what the reader takes: numbers beyond their type and nesting
// beyond any real scene fail the file with a message naming file, place and reason.
#include <string>

#include "scene_fixture.h"

namespace aero::test {
namespace {

// A component with one field for each numeric kind the rows overflow: a whole number, a float and
// a vector of floats.
class Dial : public Behaviour {
 public:
  int count = 0;
  float level = 0;
  Vec3 offset{0, 0, 0};
};

}  // namespace
}  // namespace aero::test
using aero::test::Dial;
// The names given here are the keys the JSON rows use, and they come back in messages as
// "Dial.count" or "Dial.level".
AERO_REGISTER(Dial, Behaviour) {
  c.field("count", &Dial::count);
  c.field("level", &Dial::level);
  c.field("offset", &Dial::offset);
}

namespace aero::test {
namespace {

using SceneLimits = SceneTest;

// Looks through the whole list, because the awaited message need not be the first; an empty list
// gives false.
bool anyHas(const SceneLoadResult& r, const std::string& part) {
  for (auto& e : r.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(SceneLimits, NumbersBeyondTheirTypeAreFaultsNotAborts) {
  // A double ends near 1.8e308, so 1e400 cannot be held. The file must exist before the rows run,
  // since one of them names this template, and the last check of the test uses it again.
  writeTemplate("huge", R"({"root": {"name": "H", "position": [0, 1e400, 0]}})");
  // 1e39 fits a double but not a float, which ends near 3.4e38, so it is the narrowing that must
  // fail. 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, a valid layer, so the range
  // has to be checked before the value is narrowed.
  struct Row {
    const char* name;
    const char* json;
    const char* message;
  } rows[] = {
      {"beyond a double", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "test.json:1:"},
      {"beyond a double in a template", R"({"objects": [{"name": "A", "template": "huge"}]})", "huge.json:1:"},
      {"beyond a float position", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
       "A: \"position\" must be a list of three numbers"},
      {"layer beyond an int", R"({"objects": [{"name": "A", "layer": 4294967297}]})",
       "A: \"layer\" must be a whole number from 0 to 31"},
      {"int field beyond an int", R"({"objects": [{"name": "A", "components": [{"class": "Dial", "count": 5000000000}]}]})",
       "A: Dial.count: expected a whole number"},
      {"int field as a huge fraction", R"({"objects": [{"name": "A", "components": [{"class": "Dial", "count": 1e300}]}]})",
       "A: Dial.count: expected a whole number"},
      {"float field beyond a float", R"({"objects": [{"name": "A", "components": [{"class": "Dial", "level": 1e39}]}]})",
       "A: Dial.level: "},
      {"vector field beyond a float", R"({"objects": [{"name": "A", "components": [{"class": "Dial", "offset": [0, -1e39, 0]}]}]})",
       "A: Dial.offset: "},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    SceneLoadResult r;
    ASSERT_NO_THROW(r = build(row.json));
    EXPECT_FALSE(r.ok());
    // Stops the test here on an empty list, because the lines below call front().
    ASSERT_FALSE(r.errors.empty());
    EXPECT_TRUE(anyHas(r, row.message)) << r.errors.front();
    // The suffix alone is checked, as the fault may lie in test.json or in huge.json.
    EXPECT_NE(r.errors.front().find(".json"), std::string::npos) << r.errors.front();
  }
  // The largest values that fit still load.
  auto fits = build(R"({"objects": [{"name": "A", "layer": 31, "position": [3e38, 0, 0],
      "components": [{"class": "Dial", "count": 2147483647, "level": -3e38}]}]})");
  // 2147483647 is the largest 32-bit int, 31 the top layer, and 3e38 lies just under the float
  // limit.
  EXPECT_TRUE(fits.ok()) << (fits.errors.empty() ? "" : fits.errors.front());
  // The names of the templates in use of a file beyond a double: none, and no throw.
  writeScene("Huge", R"({"objects": [{"template": "huge", "layer": 1e400}]})");
  EXPECT_NO_THROW(templatesUsedBy(dir_ / "scenes" / "Huge.json"));
}

// An object holding `leaf` `levels` deep through "children".
std::string nested(int levels, const std::string& leaf = R"({"name": "Leaf"})") {
  // Both halves grow together, so the brackets always match: two levels give two openings, the
  // leaf, then "]}]}". Zero levels give the leaf alone.
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "N", "children": [)";
    close += "]}";
  }
  return open + leaf + close;
}
std::string sceneOf(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

TEST_F(SceneLimits, DeepNestingIsAFaultNotAStackOverflow) {
  writeTemplate("deep", R"({"root": )" + nested(3000) + "}");
  // Each template nests three levels and instantiates the next: 40 files, 120 levels.
  for (int i = 0; i < 40; ++i)
    writeTemplate("chain" + std::to_string(i),
                  R"({"root": )" + nested(3, R"({"template": "chain)" + std::to_string(i + 1) + R"("})") + "}");
  // chain39 names chain40, so this file closes the chain and leaves depth as its only fault. No
  // file in it is deep by itself; the depth has to be counted across templates to be noticed.
  writeTemplate("chain40", R"({"root": {"name": "End"}})");
  struct Row {
    const char* name;
    // Owns its text, unlike the row type above: these strings are built at run time, and a pointer
    // into a temporary would dangle.
    std::string json;
    const char* message;
  } rows[] = {
      {"children", sceneOf(nested(5000)), "nested deeper than"},
      {"a template", R"({"objects": [{"template": "deep"}]})", "nested deeper than"},
      {"templates within templates", R"({"objects": [{"template": "chain0"}]})", "nested deeper than"},
      {"a field value", R"({"objects": [{"name": "A", "components": [{"class": "Dial", "offset": )" +
                            std::string(100000, '[') + std::string(100000, ']') + "}]}]}",
       "test.json:1:"},
  };
  for (auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto r = build(row.json);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(anyHas(r, row.message)) << (r.errors.empty() ? "no error" : r.errors.front());
  }
  // Listing templates reads the file by another call than build(), so it needs its own check; too
  // deep a file gives an empty list.
  writeScene("Deep", sceneOf(nested(50000)));
  EXPECT_TRUE(templatesUsedBy(dir_ / "scenes" / "Deep.json").empty());
  // A real scene's depth is far below the limit.
  auto fine = build(sceneOf(nested(40)));
  // With 40 levels accepted here and the chain of 120 refused above, a changed limit has to stay
  // between the two.
  EXPECT_TRUE(fine.ok()) << (fine.errors.empty() ? "" : fine.errors.front());
}

}  // namespace
}  // namespace aero::test
