#pragma once
// Queries over a recorded list of contact callbacks ("collision-enter", "trigger-stay"...),
// shared by the 3D and 2D physics tests. Event types have `what` and `other` strings.

#include <algorithm>
#include <string>
#include <vector>

namespace aero::test {

// Events named `what`, with the other object named `other` when that is not empty.
template <class Event>
int countEvents(const std::vector<Event>& events, const std::string& what, const std::string& other) {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
    return e.what == what && (other.empty() || e.other == other);
  }));
}

// The phases of one kind in order, repeats of the same phase folded: "enter stay exit".
template <class Event>
std::string eventPhases(const std::vector<Event>& events, const std::string& kind) {
  std::string out, last;
  for (const auto& e : events) {
    if (e.what.rfind(kind + "-", 0) != 0) continue;
    std::string phase = e.what.substr(kind.size() + 1);
    if (phase == last) continue;
    if (!out.empty()) out += ' ';
    out += phase;
    last = phase;
  }
  return out;
}

template <class Event>
const Event* firstEvent(const std::vector<Event>& events, const std::string& what) {
  for (const auto& e : events)
    if (e.what == what) return &e;
  return nullptr;
}

}  // namespace aero::test
