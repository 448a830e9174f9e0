#pragma once
// Building UI in code for the UI tests, and a component that records what its bindings did.

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "support/harness.h"

namespace aero::test {

// Records binding calls, in order: "click:<tag>", "down:<tag>", "value:<v>"...
class UiProbe : public Behaviour {
 public:
  std::string tag;
  std::vector<std::string> calls;
  void click() { calls.push_back("click:" + tag); }
  void down() { calls.push_back("down:" + tag); }
  void up() { calls.push_back("up:" + tag); }
  void value(float v) { calls.push_back("value:" + formatNumber(v)); }
  void began() { calls.push_back("began:" + tag); }
  void ended() { calls.push_back("ended:" + tag); }
  int count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }
};

class UiTest : public EngineTest {
 protected:
  Input& in() { return Input::get(); }

  Canvas* canvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Object* o = make(name);
    auto* c = o->addComponent<Canvas>();
    c->sortOrder = sortOrder;
    return c;
  }

  // A rectangle under `parent`, with an image when `image` is set.
  RectTransform* rect(const std::string& name, Object* parent, Vec2 anchorMin, Vec2 anchorMax,
                      Vec2 pivot, Vec2 pos, Vec2 size, bool image = true) {
    Object* o = make(name, parent);
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->pivot = pivot;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    if (image) o->addComponent<Image>();
    return r;
  }

  // A centred rectangle of `size` at `centre` (pixels, with a 1280 x 720 canvas at scale 1).
  RectTransform* box(const std::string& name, Object* parent, Vec2 centre, Vec2 size, bool image = true) {
    return rect(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size, image);
  }

  Button* button(const std::string& name, Object* parent, Vec2 centre, Vec2 size, UiProbe* probe) {
    Object* o = box(name, parent, centre, size)->object();
    auto* b = o->addComponent<Button>();
    b->onClick.push_back(bind(probe, "click"));
    return b;
  }

  UiProbe* probe(const std::string& tag) {
    auto* p = make("probe-" + tag)->addComponent<UiProbe>();
    p->tag = tag;
    return p;
  }

  static Binding bind(Component* target, const std::string& method) {
    Binding b;
    b.target = target;
    b.method = target->classInfo().findMethod(method);
    return b;
  }

  // A press and a release on later frames, as a player's tap.
  void tap(Vec2 at) {
    in().fingerDown(0, at);
    step();
    in().fingerUp(0);
    step();
  }
};

}  // namespace aero::test
