// The city reveal: three tags, compared case-sensitively, each show their parts of the city.
#include <ostream>

#include "mission_scripts/fixture.h"
#include "missions/city.h"

namespace aero::test {
namespace {

// A visitor's tag and the picture expected after it enters. The test hides the four parts, lets
// the visitor in and spells out which ones became active.
struct RevealCase {
  const char* tag;
  const char* shown;  // city2 city3 city4 city5: "s" shown, "." hidden
};
// GoogleTest prints the parameter through this operator, so a failing case is named by its tag.
std::ostream& operator<<(std::ostream& os, const RevealCase& c) { return os << c.tag; }

class CityReveal : public MissionFixture, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(CityReveal, ShowsThePartsOfTheTag) {
  auto* c = volume<city>("Reveal");
  // Listed in the order of the letters in RevealCase::shown; changing one means changing the
  // other.
  Ref<Object> city::*parts[] = {&city::city2, &city::city3, &city::city4, &city::city5};
  std::vector<Object*> objects;
  for (auto part : parts) {
    objects.push_back(make("Part"));
    objects.back()->setActive(false);
    c->*part = objects.back();
  }
  frames(1);
  enter(visitor(GetParam().tag));
  frames(2);
  std::string shown;
  for (Object* o : objects) shown += o->activeSelf() ? 's' : '.';
  EXPECT_EQ(shown, GetParam().shown);
  EXPECT_TRUE(loggedErrors().empty());
}

// "City2" reveals two parts, city4 and city5, while "city2" reveals none.
INSTANTIATE_TEST_SUITE_P(Tags, CityReveal,
                         ::testing::Values(RevealCase{"Dabba", "s..."}, RevealCase{"city3", ".s.."},
                                           RevealCase{"City2", "..ss"}, RevealCase{"city2", "...."},
                                           RevealCase{"City3", "...."}, RevealCase{"Player", "...."}));

}  // namespace
}  // namespace aero::test
