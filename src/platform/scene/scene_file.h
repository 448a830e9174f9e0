#pragma once
// Scene files: JSON data under scenes/, built into a dormant Scene that the engine then
// activates. Nothing half-loads: every object, component, field and reference is built and
// resolved before the scene is handed over, and any fault fails the whole file.
//
// A scene file:
//   {"objects": [ OBJECT, ... ]}
// OBJECT:
//   {"name": "Canvas", "tag": "Untagged", "layer": 5, "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//    "components": [{"class": "Image", "enabled": true, "fillAmount": 0.5, ...}],
//    "children": [ OBJECT, ... ]}
// An object may instead start from a template (scenes/templates/NAME.json, whose "root" is an
// OBJECT): {"template": "flight_hud", "name": "HUD", ...own keys override the template root...,
//   "overrides": {"Panel/Bar": {"active": false, "components": [{"class": "Image", "fillAmount": 0}]}}}
// Component entries in an override or on a template instance change the fields of the first
// component of that class on the object, or add the component when there is none.
// References are object paths: inside a template relative to the template's root ("." is the
// root itself), in a scene from the scene's roots ("Canvas/Panel"); a leading "/" always means
// the scene's roots. Component references take the first component of the field's class on
// that object, or {"path": "...", "component": "Class"}.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace aero {

struct SceneLoadResult {
  std::unique_ptr<Scene> scene;     // null on failure
  std::vector<std::string> errors;  // "file: object path: fault", or "file:line:column: fault"
  bool ok() const { return scene != nullptr; }
};

// Builds the scene in `file` (its name and build index given) without activating it.
// `collectAll` keeps going after the first fault (the scene checker wants every fault).
SceneLoadResult buildSceneFile(const std::filesystem::path& file, const std::string& name,
                               int buildIndex, bool collectAll = false);
// The same from JSON text; `label` stands for the file in messages.
SceneLoadResult buildSceneText(const std::string& text, const std::string& label,
                               const std::string& name, int buildIndex, bool collectAll = false);

// The names of the templates a scene file instantiates, at any depth; empty for a file that
// cannot be read or parsed.
std::set<std::string> templatesUsedBy(const std::filesystem::path& file);

// Templates as assets ("Template"): a dormant prototype built once from
// scenes/templates/NAME.json that Engine::instantiate copies.
class Template {
 public:
  static constexpr const char* kAssetKind = "Template";
  static Template* findAsset(const std::string& name);
  const Object& prototype() const { return *prototype_; }
  // A copy under `parent` (or a root of the active scene), created and enabled at once.
  Object* instantiate(Object* parent = nullptr) const;

 private:
  friend struct TemplateCache;
  std::unique_ptr<Scene> holder_;
  Object* prototype_ = nullptr;
};
// Forget built prototypes (tests that write their own template files).
void clearTemplateCache();

}  // namespace aero
