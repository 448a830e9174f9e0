// Reading the level manifest: what it makes of a sound file, and a clear error (file and place)
// for every kind of fault, with no modes rather than half a manifest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "state/manifest.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Each case writes a JSON document to a real file in a scratch folder, usually sound() with one
// change, and reads it back through Manifest::read. Syntax, content and file errors are therefore
// all tested from disk.
class ManifestFile : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folder.
  // Cases in one process share the path, which works because TearDown removes it.
  fs::path dir = fs::temp_directory_path() / ("aero_manifest_" + std::to_string(::getpid()));
  // Members are initialised in declaration order, so this must stay below dir, which it reads.
  fs::path file = levels::Manifest::fileIn(dir);

  // An ofstream does not create folders, so the file's parent has to exist before write() runs.
  void SetUp() override { fs::create_directories(file.parent_path()); }
  void TearDown() override {
    // The data folder is global and one case points it into dir. Resetting it here also covers a
    // case that stopped at a failed ASSERT, and later tests do not inherit a removed folder.
    aero::setDataDir(AERO_SOURCE_DIR);
    fs::remove_all(dir);
  }

  // Two modes: one level per scene (the second level still planned), one scene for all.
  static json sound() {
    // The cases reach into this document by position: modes[0] is mode 2 and modes[1] is mode 4.
    // Reordering the entries would change what they spoil and the places they expect in the
    // errors.
    return json::parse(R"({
      "finishedMode": "MainMenu",
      "buildList": {"first": ["Boot", "MainMenu", "Extra"], "last": ["Tail"]},
      "notBuilt": ["Extra"],
      "modes": [
        {"number": 2, "name": "Classic", "levelKey": "NewLevels", "frontierKey": "RedCircle", "count": 2,
         "route": "per-level", "kind": "flight", "levels": [
           {"scene": "LevelA", "aircraft": 1, "objective": "Fly.", "place": {}},
           {"scene": "LevelB"}]},
        {"number": 4, "name": "Tow chain", "levelKey": "TC_NewLevels", "frontierKey": "TC_RedCircle",
         "count": 2, "route": "one-scene", "kind": "tow", "scene": "Tow", "levels": []}
      ]})");
  }

  // The temporary stream closes at the end of the statement, so the text is on disk before a read.
  // Opening truncates the file, so a case may write again.
  void write(const json& doc) { std::ofstream(file) << doc.dump(1); }
  levels::Manifest read(std::string& error) { return levels::Manifest::read(file, &error); }
};

TEST_F(ManifestFile, ASoundFileGivesModesLevelsBuildListAndPlannedScenes) {
  write(sound());
  // Starts with text so that the check for an empty string proves a good read clears an old error.
  std::string error = "stale";
  levels::Manifest m = read(error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(m.modes().size(), 2u);
  const levels::Mode* classic = m.mode(2);
  ASSERT_NE(classic, nullptr);
  EXPECT_EQ(classic->currentLevelKey, "NewLevels");
  EXPECT_EQ(classic->levelCount, 2);
  ASSERT_NE(classic->level(1), nullptr);
  EXPECT_EQ(classic->level(1)->aircraft, 1);
  EXPECT_EQ(classic->level(1)->objective, "Fly.");
  // LevelA counts as built although its place is an empty object; LevelB has no place at all and
  // does not.
  EXPECT_TRUE(classic->level(1)->built);
  EXPECT_EQ(classic->level(2)->aircraft, -1);  // any aircraft
  EXPECT_FALSE(classic->level(2)->built);
  // Levels count from 1, so with a count of 2 both 0 and 3 fall outside and give null.
  EXPECT_EQ(classic->level(0), nullptr);
  EXPECT_EQ(classic->level(3), nullptr);
  EXPECT_EQ(m.mode(3), nullptr);
  EXPECT_EQ(m.mode(4)->route, levels::Route::OneScene);

  // The order is the first list, then the scenes of the modes in manifest order, then the last
  // list. Tow appears once although its mode counts two levels.
  EXPECT_EQ(m.buildList(), (std::vector<std::string>{"Boot", "MainMenu", "Extra", "LevelA", "LevelB", "Tow", "Tail"}));
  // The planned scene, the level without a description, and the one-scene mode without levels.
  EXPECT_EQ(m.scenesNotBuilt(), (std::set<std::string>{"Extra", "LevelB", "Tow"}));
}

TEST_F(ManifestFile, AOneSceneModeIsBuiltWhenEveryLevelIsDescribed) {
  json doc = sound();
  // Each inner pair of entries becomes one object, and the two objects match mode 4's count of 2.
  doc["modes"][1]["levels"] = json::array({{{"root", "Level1"}, {"place", json::object()}},
                                           {{"root", "Level2"}, {"place", json::object()}}});
  write(doc);
  std::string error;
  EXPECT_EQ(read(error).scenesNotBuilt().count("Tow"), 0u) << error;
  // The manifest is a temporary here, so a pointer into it must not be kept beyond this
  // comparison.
  EXPECT_EQ(read(error).mode(4)->level(2)->root, "Level2");

  // Only the second of the two levels loses its place, which is enough to put the shared scene
  // back among those not built.
  doc["modes"][1]["levels"][1].erase("place");
  write(doc);
  EXPECT_EQ(read(error).scenesNotBuilt().count("Tow"), 1u) << error;
}

TEST_F(ManifestFile, EveryFaultNamesTheFileAndThePlace) {
  const struct {
    const char* what;
    std::function<void(json&)> spoil;
    const char* says;
  } cases[] = {
      {"no modes", [](json& d) { d.erase("modes"); }, "no \"modes\""},
      {"a mode without its key", [](json& d) { d["modes"][0].erase("levelKey"); }, "modes[0]: no \"levelKey\""},
      {"a count that is text", [](json& d) { d["modes"][0]["count"] = "2"; }, "modes[0].count: expected a whole number"},
      {"no level", [](json& d) { d["modes"][1]["count"] = 0; }, "modes[1].count"},
      {"an unknown route", [](json& d) { d["modes"][0]["route"] = "by-bus"; }, "unknown route \"by-bus\""},
      {"fewer levels than the count", [](json& d) { d["modes"][0]["levels"].erase(1); }, "1 entries for a count of 2"},
      {"a level without its scene", [](json& d) { d["modes"][0]["levels"][1].erase("scene"); },
       "modes[0].levels[1]: no \"scene\""},
      {"an aircraft past the hangar", [](json& d) { d["modes"][0]["levels"][0]["aircraft"] = 6; }, "levels[0].aircraft"},
      {"a one-scene mode without its scene", [](json& d) { d["modes"][1].erase("scene"); }, "modes[1]: no \"scene\""},
      {"a mode twice", [](json& d) { d["modes"][1]["number"] = 2; }, "mode 2 twice"},
      {"a build list that is no list", [](json& d) { d["buildList"]["last"] = "Tail"; }, "buildList.last"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each case keeps the faults from adding up, so the error can only come
    // from this one.
    json doc = sound();
    c.spoil(doc);
    write(doc);
    std::string error;
    levels::Manifest m = read(error);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A fault in a later entry must empty the result too: "a mode twice" changes only modes[1],
    // yet the mode read from modes[0] may not survive.
    EXPECT_TRUE(m.modes().empty());
  }
}

TEST_F(ManifestFile, BrokenJsonAndAMissingFileAreErrorsToo) {
  // The text ends inside the modes array, so it fails as JSON before any field can be looked at.
  std::ofstream(file) << "{\"modes\": [";
  std::string error;
  EXPECT_TRUE(read(error).modes().empty());
  EXPECT_NE(error.find("parse error"), std::string::npos) << error;

  // The folder stays and only the file goes. The error string still holds the parse error, so the
  // next check also shows that it was replaced.
  fs::remove(file);
  EXPECT_TRUE(read(error).modes().empty());
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// The game's own copy follows the data folder, and a folder without a manifest is one logged
// error and no modes, never a crash.
TEST_F(ManifestFile, TheGamesManifestFollowsTheDataFolder) {
  write(sound());
  aero::setDataDir(dir);
  EXPECT_EQ(levels::Manifest::get().modes().size(), 2u);
  EXPECT_EQ(levels::Manifest::get().mode(2)->level(1)->scene, "LevelA");

  // The log may already hold errors from earlier tests, so only the growth is checked.
  const std::size_t errors = aero::loggedErrors().size();
  aero::setDataDir(dir / "nowhere");
  EXPECT_TRUE(levels::Manifest::get().modes().empty());
  EXPECT_EQ(aero::loggedErrors().size(), errors + 1);

  // Going back to the source folder must bring its modes back, which shows that the empty result
  // of the failed load is not kept.
  aero::setDataDir(AERO_SOURCE_DIR);
  EXPECT_EQ(levels::Manifest::get().modes().size(), 8u);
}

}  // namespace
