#pragma once
// Scenes of level pages, markers, objective panels and completion panels, built as scene data
// and run through the engine loop.

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "support/harness.h"

namespace aero::test {

using nlohmann::json;

inline json component(const std::string& cls, json fields = json::object()) {
  fields["class"] = cls;
  return fields;
}

// `count` children of `parent` named prefix0, prefix1 ..., and the list of their paths.
struct Children {
  json objects = json::array();
  json paths = json::array();
};

class ProgressTest : public EngineTest {
 protected:
  Prefs& prefs() { return Prefs::global(); }

  // Level buttons: even indexes start pressable, odd ones not, so that a rule that keeps the
  // scene's state shows apart from one that sets every button.
  static bool sceneInteractable(int i) { return i % 2 == 0; }

  static Children buttons(const std::string& parent, int count) {
    Children c;
    for (int i = 0; i < count; ++i) {
      std::string name = "B" + std::to_string(i);
      c.objects.push_back({{"name", name},
                           {"components", json::array({component("Button", {{"interactable", sceneInteractable(i)}})})}});
      c.paths.push_back(parent + "/" + name);
    }
    return c;
  }

  // Rings: even ones carry the animator and the image themselves, odd ones the image and a
  // child "Pulse" with the animator. All start lit.
  static Children rings(const std::string& parent, int count) {
    Children c;
    for (int i = 0; i < count; ++i) {
      std::string name = "R" + std::to_string(i);
      json ring = {{"name", name}};
      if (i % 2 == 0) {
        ring["components"] = json::array({component("Animator"), component("Image")});
      } else {
        ring["components"] = json::array({component("Image")});
        ring["children"] = json::array({{{"name", "Pulse"}, {"components", json::array({component("Animator")})}}});
      }
      c.objects.push_back(ring);
      c.paths.push_back(parent + "/" + name);
    }
    return c;
  }

  // Plain objects (markers, objective panels), all active at first.
  static Children plain(const std::string& parent, const std::string& prefix, int count) {
    Children c;
    for (int i = 0; i < count; ++i) {
      std::string name = prefix + std::to_string(i);
      c.objects.push_back({{"name", name}});
      c.paths.push_back(parent + "/" + name);
    }
    return c;
  }

  static json append(json a, const json& b) {
    for (const auto& x : b) a.push_back(x);
    return a;
  }

  Object* root(const std::string& name) { return eng().activeScene().root(name); }
  Object* child(const std::string& rootName, const std::string& path) {
    Object* r = root(rootName);
    return r ? r->findChild(path) : nullptr;
  }

  Button* buttonAt(int i) { return child("Page", "B" + std::to_string(i))->getComponent<Button>(); }
  bool ringLit(int i) {
    Object* ring = child("Page", "R" + std::to_string(i));
    auto* image = ring->getComponent<Image>();
    auto* animator = ring->getComponentInChildren<Animator>(true);
    EXPECT_EQ(image->enabled(), animator->enabled()) << "ring " << i << ": image and animator disagree";
    return image->enabled();
  }
  bool activeAt(const std::string& prefix, int i) {
    return child("Page", prefix + std::to_string(i))->activeSelf();
  }

  // The store's integers with these keys set on top of `base` (the expected store).
  static std::map<std::string, int> with(std::map<std::string, int> base,
                                         const std::map<std::string, int>& changes) {
    for (auto& [k, v] : changes) base[k] = v;
    return base;
  }
  void seed(const std::map<std::string, int>& keys) {
    for (auto& [k, v] : keys) prefs().setInt(k, v);
  }
};

}  // namespace aero::test
