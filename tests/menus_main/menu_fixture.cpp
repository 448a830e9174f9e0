/*
 * Writes the menu scene as JSON text, loads it and lets the tests reach its objects by name.
 * menuScene builds the object tree, records the path of each object in paths_, and then uses those
 * paths to fill the fields of the MenuManager. obj() resolves names through the same map, so
 * menuScene must have run before it is used. The map is keyed by bare name, which is why object
 * names have to be unique in the whole scene. openMenu sets menu_ for press(); a test that loads
 * the scene through SceneManager has to set it itself.
 */
#include "menus_main/menu_fixture.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace aero::test {

using nlohmann::json;

namespace {

// The defaults are spelled json::array() because an empty json value is null, and a leaf would
// then be written with null in place of [].
json node(const std::string& name, bool active, json children = json::array(), json components = json::array()) {
  return {{"name", name}, {"active", active}, {"children", std::move(children)}, {"components", std::move(components)}};
}

// Walks the tree depth first and maps each name to its full path, for example "BuyBtn" to
// "_3dCanvas/HeliSelection/BuyBtn". A second object of the same name would overwrite the first.
void collectPaths(const json& n, const std::string& prefix, std::map<std::string, std::string>& out) {
  const std::string path = prefix.empty() ? n["name"].get<std::string>() : prefix + "/" + n["name"].get<std::string>();
  out[n["name"].get<std::string>()] = path;
  for (const json& c : n["children"]) collectPaths(c, path, out);
}

// Object fields of the component: each is an object of the same name.
const char* const kObjectFieldNames[] = {
    "_3dCanvas", "_2dCanvas", "_2Mod_Selct", "_2dLoading", "MainMenuPnl", "Mode_selection", "SettingPnl",
    "QuitPnl", "MoreGames_pnl", "RateUs_Pnl", "urlPanel", "star3", "star4", "star5", "dull3", "dull4", "dull5",
    "loading_pnl1", "LevelSelectionPnl", "LevelSel_Trainy", "LevelSel_Rescue", "LevelSel_Modern",
    "LevelSel_TowChain", "LevelSel_TowChainlight_trigger", "LevelSel_Stunt", "LevelSel_AJ", "HeliSelection",
    "HeliEnvoirment", "Sound", "Heli1", "Heli2", "Heli3", "Heli4", "Heli5", "Heli6", "Heli1_Specs",
    "Heli2_Specs", "Heli3_Specs", "Heli4_Specs", "Heli5_Specs", "Heli6_Specs", "plan1_GLow", "plan2_GLow",
    "plan3_GLow", "plan4_GLow", "plan5_GLow", "plan6_GLow", "plan2lock", "plan3lock", "plan4lock",
    "plan5lock", "plan6lock", "plan2unlock", "plan3unlock", "plan4unlock", "plan5unlock", "plan6unlock",
    "BuyBtn"};

// Names both the text objects and the MenuManager fields. The objects are always built; the fields
// are wired only with optionalParts.
const char* const kCashTexts[] = {"cointext",      "cointextMenu",  "cointextLvls",
                                  "cointextLvls2", "cointextLvls3", "cointextLvls4"};

}  // namespace

// The base runs first, so the null backend is the one in force when the test body starts, whatever
// the base does to audio.
void MenuTest::SetUp() {
  EngineTest::SetUp();
  audio::useNullBackend();
}

void MenuTest::TearDown() {
  EngineTest::TearDown();
  audio::useNullBackend();
}

// Returns the text and also refills paths_, so obj() follows the most recent call, even when the
// text is only handed to useScenes.
std::string MenuTest::menuScene(const MenuSceneOptions& options) {
  // Landscape canvas: the title shows, every other panel is hidden, as the scene sets it up.
  json landscape = json::array();
  landscape.push_back(node("MainMenuPnl", true));
  for (const char* p : {"Mode_selection", "SettingPnl", "QuitPnl", "MoreGames_pnl", "RateUs_Pnl", "urlPanel"})
    landscape.push_back(node(p, false));
  json stars = json::array();
  for (const char* s : {"star3", "star4", "star5"}) stars.push_back(node(s, false));
  for (const char* s : {"dull3", "dull4", "dull5"}) stars.push_back(node(s, true));
  // Index 5 counts MainMenuPnl as 0 and then the panels in the order of the loop above. Adding or
  // moving a panel before RateUs_Pnl shifts it.
  landscape[5]["children"] = stars;  // inside RateUs_Pnl

  json router = node("loading_pnl1", false);
  if (options.router) {
    // These paths are written out by hand because paths_ is filled only after the whole tree
    // exists.
    json loadings = {{"class", "Loadings"}, {"speed", 1000}, {"loadingbar", "_3dCanvas/loading_pnl1/Bar"}};
    router["children"].push_back(node("Bar", true, json::array(), json::array({{{"class", "Image"}}})));
    for (int n = 1; n <= 6; ++n) {
      const std::string name = "Alertpnl_" + std::to_string(n);
      router["children"].push_back(node(name, false));
      loadings[name] = "_3dCanvas/loading_pnl1/" + name;
    }
    router["components"].push_back(loadings);
  }
  // push_back stores a copy, so the children and the component of the router must be complete by
  // now.
  landscape.push_back(router);
  for (const char* page : kAllLevelPages)
    if (std::string(page) != "LevelSel_AJ") landscape.push_back(node(page, false));

  json hangar = json::array();
  for (int n = 1; n <= 6; ++n) hangar.push_back(node("plan" + std::to_string(n) + "_GLow", n == 1));
  for (int n = 2; n <= 6; ++n) {
    hangar.push_back(node("plan" + std::to_string(n) + "lock", true));
    hangar.push_back(node("plan" + std::to_string(n) + "unlock", false));
  }
  hangar.push_back(node("BuyBtn", false));
  landscape.push_back(node("HeliSelection", false, hangar));
  landscape.push_back(node("Sound", true));
  // The "-" is a placeholder, so any number read later was written by the menu.
  for (const char* t : kCashTexts)
    landscape.push_back(node(t, true, json::array(), json::array({{{"class", "Text"}, {"text", "-"}}})));

  json models = json::array();
  for (int n = 1; n <= 6; ++n) models.push_back(node("Heli" + std::to_string(n), n == 1));
  for (int n = 1; n <= 6; ++n) models.push_back(node("Heli" + std::to_string(n) + "_Specs", n == 1));

  json portrait = json::array({node("_2Mod_Selct", true), node("LevelSel_AJ", false), node("_2dLoading", false)});

  // With playOnAwake off, clicked() stays false until something plays the sound.
  json click = node("Click", true, json::array(),
                    json::array({{{"class", "AudioSource"}, {"clip", "click"}, {"playOnAwake", false}}}));
  // "Menu" has to stay the first root, because the manager is attached to roots[0] below.
  json roots = json::array({node("Menu", true, json::array({click})), node("_3dCanvas", true, landscape),
                            node("HeliEnvoirment", false, models), node("_2dCanvas", false, portrait)});

  // Drops names from an earlier call with other options, such as Alertpnl_1 from a scene with the
  // router.
  paths_.clear();
  for (const json& r : roots) collectPaths(r, "", paths_);

  json manager = {{"class", "MenuManager"}};
  // at() throws when a listed field has no object, so a forgotten panel shows up here and not as
  // an unset field later.
  for (const char* f : kObjectFieldNames) manager[f] = paths_.at(f);
  if (options.optionalParts) {
    for (const char* t : kCashTexts) manager[t] = paths_.at(t);
    manager["btnsound"] = paths_.at("Click");
  }
  roots[0]["components"].push_back(manager);
  return json{{"objects", roots}}.dump();
}

MenuManager* MenuTest::openMenu(const MenuSceneOptions& options) {
  loadScene(menuScene(options), "MainMenu", 1);
  menu_ = find<MenuManager>();
  return menu_;
}

MenuManager* MenuTest::startMenu(const MenuSceneOptions& options) {
  openMenu(options);
  step();
  return menu_;
}

Object* MenuTest::obj(const std::string& name) {
  const auto it = paths_.find(name);
  if (it == paths_.end()) {
    ADD_FAILURE() << "the menu scene has no object " << name;
    return nullptr;
  }
  const std::string& path = it->second;
  const auto slash = path.find('/');
  Object* root = eng().activeScene().root(path.substr(0, slash));
  // For "_3dCanvas/HeliSelection/BuyBtn" the root is "_3dCanvas" and the rest is looked up below
  // it. A path without a slash is the root itself.
  Object* o = root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
  if (!o) ADD_FAILURE() << "no object at " << path;
  return o;
}

void MenuTest::press(const std::string& method, const Value& arg) {
  // A failed ASSERT leaves only press(); the calling test carries on after it.
  ASSERT_NE(menu_, nullptr);
  menu_->object()->sendMessage(method, arg, true);
}

bool MenuTest::clicked() {
  Object* click = eng().activeScene().root("Menu")->findChild("Click");
  return click->getComponent<AudioSource>()->isPlaying();
}

void MenuTest::clearClick() {
  eng().activeScene().root("Menu")->findChild("Click")->getComponent<AudioSource>()->stop();
}

}  // namespace aero::test
