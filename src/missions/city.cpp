#include "missions/city.h"

#include "state/trigger_support.h"

namespace {

// Which tag reveals which part; tags are case-sensitive ("City2" and "city3" differ in case).
struct RevealRow {
  const char* tag;
  aero::Ref<aero::Object> city::*part;
  const char* name;
};

constexpr RevealRow kReveals[] = {
    {"Dabba", &city::city2, "city2"},
    {"city3", &city::city3, "city3"},
    {"City2", &city::city4, "city4"},
    {"City2", &city::city5, "city5"},
};

}  // namespace

void city::onTriggerEnter(aero::Collider& other) {
  for (const RevealRow& r : kReveals)
    if (flight::ownerTagged(other, r.tag)) flight::setActive(this->*r.part, true, *this, r.name);
}

AERO_REGISTER(city, Behaviour) {
  c.field("city2", &city::city2);
  c.field("city3", &city::city3);
  c.field("city4", &city::city4);
  c.field("city5", &city::city5);
}
