// The runner's contract: a script in, a report out; recordings replay; bad input exits 2;
// the scene checker names file, object path and fault.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/report.h"
#include "app/runner.h"
#include "app/script.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "shell/player_settings.h"
#include "support/harness.h"

namespace aero::test {
namespace {

// Runs the game inside the test process through app::run, on a small project written to a
// temporary directory, and checks its exit status, report and error output. Counter is the probe:
// it is registered by name so that scene files, script calls and watches can reach it, and a
// button press, a call and the Space key add different amounts to its count. The fixture writes
// the project, clears the engine before each run and captures what is printed. Some tests call the
// script parser or report builder directly, and two start the built executable through a shell.
class Counter : public Behaviour {
 public:
  // Counts presses over all Counter objects, whereas count belongs to one of them.
  static int total;
  int count = 0;
  std::string last;
  // Filled from an object path in the scene file, "Canvas/Go" in Start.json. A watch on it gives
  // the object's name and whether it is active.
  Ref<Object> pick;
  void press() { ++count; ++total; }
  void add(int n) { count += n; }
  void name(const std::string& s) { last = s; }
  void update() override {
    if (Input::get().getKeyDown("Space")) count += 100;
  }
};
int Counter::total = 0;

}  // namespace
}  // namespace aero::test
using aero::test::Counter;
// Stands at global scope, which is why the namespaces are closed above and Counter is brought in
// by a using declaration. The strings are the names that scene JSON, script calls and watches must
// spell exactly.
AERO_REGISTER(Counter, Behaviour) {
  c.field("count", &Counter::count);
  c.field("last", &Counter::last);
  c.field("pick", &Counter::pick);
  c.method("press", &Counter::press);
  c.method("add", &Counter::add);
  c.method("name", &Counter::name);
  // A static is watched with two colons, as in Counter::total, and a field with a dot, as in
  // Counter.count.
  c.statik("total", &Counter::total);
}

namespace aero::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Runner : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Kept because the runs point the data directory at dir_ through --data; TearDown puts the old
    // one back for later tests.
    oldData_ = dataDir();
    // Process id and test name together keep tests that run side by side out of each other's
    // files. Clearing the directory first removes anything left under the same name.
    dir_ = fs::temp_directory_path() / ("aero-runner-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes" / "templates");
    write("scenes/build.json", R"({"scenes": ["Start", "Next"]})");
    write("scenes/tags.json", R"({"tags": ["Untagged", "Player"]})");
    write("scenes/Start.json", R"({"objects": [
      {"name": "Logic", "components": [{"class": "Counter", "pick": "Canvas/Go"}]},
      {"name": "Canvas", "components": [{"class": "Canvas"}, {"class": "RectTransform"}],
       "children": [{"name": "Go", "components": [
         {"class": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 100]},
         {"class": "Image"},
         {"class": "Button", "onClick": [{"target": "Logic", "component": "Counter", "method": "press"}]}]}]}]})");
    write("scenes/Next.json", R"({"objects": [{"name": "Other"}]})");
  }
  void TearDown() override {
    EngineTest::TearDown();
    setDataDir(oldData_);
    fs::remove_all(dir_);
  }
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

  // Runs the game in this process; returns the exit status and what it printed.
  int run(std::vector<std::string> args, std::string& out) {
    // Several runs can share one process and even one test, so objects, settings and logged errors
    // of the previous run are cleared first. Otherwise an old error would turn up in the next
    // report.
    Engine::get().reset();
    SceneManager::get().reset();
    Prefs::global().reset();
    clearLoggedErrors();
    // The settings path is the same for every run of a test, so a test can put a prefs.json there
    // beforehand or read it afterwards.
    std::vector<std::string> full = {"aerodrome", "--headless", "--data", dir_.string(), "--prefs",
                                     (dir_ / "prefs.json").string()};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings held by full, so full must not grow or change once this
    // loop has started.
    for (auto& a : full) argv.push_back(a.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = app::run(static_cast<int>(argv.size()), argv.data());
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return status;
  }
  // Takes the whole of stdout as one JSON document: any other text printed there makes json::parse
  // throw and fails the test.
  json report(std::vector<std::string> args) {
    std::string out;
    args.push_back("--report");
    int status = run(args, out);
    EXPECT_EQ(status, 0) << err;
    return json::parse(out);
  }
  fs::path dir_, oldData_;
  // Error output of the latest run only; the next call of run overwrites it, so check it before
  // running again.
  std::string err;
};

TEST_F(Runner, ScriptInReportOut) {
  write("in.txt",
        "# a tap on the button, a call, keys and settings\n"
        "0 prefs set ModeSelect 2\n"
        "0 prefs set-text lastTime 01/02/2026 10:00:00\n"
        "2 tap Canvas/Go\n"
        "5 call Counter.add 10\n"
        "6 call Counter.name hello world\n"
        "7 key Space down\n"
        "8 key Space up\n");
  json r = report({"--frames", "12", "--dt", "0.05", "--input", (dir_ / "in.txt").string(), "--watch",
                   "Counter.count", "--watch", "Counter::total", "--watch", "Counter.last", "--watch",
                   "Counter.pick", "--watch", "Counter.enabled"});
  EXPECT_EQ(r["scene"], "Start");
  EXPECT_EQ(r["buildIndex"], 0);
  EXPECT_EQ(r["frames"], 12);
  // 12 frames of 0.05 s make 0.6 s; the tolerance absorbs rounding.
  EXPECT_NEAR(r["gameTime"].get<double>(), 0.6, 1e-5);
  EXPECT_EQ(r["timeScale"], 1.0);
  EXPECT_EQ(r["prefs"]["ints"]["ModeSelect"], 2);
  EXPECT_EQ(r["prefs"]["strings"]["lastTime"], "01/02/2026 10:00:00");
  // 1 from the tap, 10 from the call and 100 from Space make 111, so an input that is lost or
  // played twice shows up in its own digit. Only the tap goes through press, hence a total of 1.
  EXPECT_EQ(r["watch"]["Counter.count"], 111);
  EXPECT_EQ(r["watch"]["Counter::total"], 1);
  EXPECT_EQ(r["watch"]["Counter.last"], "hello world");
  EXPECT_EQ(r["watch"]["Counter.pick"], (json{{"name", "Go"}, {"active", true}}));
  EXPECT_EQ(r["watch"]["Counter.enabled"], true);
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
  // The settings reached the file at exit.
  Prefs check;
  // A second store reads the file itself, so the value cannot come from what Prefs::global() still
  // holds in memory.
  check.open(dir_ / "prefs.json");
  EXPECT_EQ(check.getInt("ModeSelect"), 2);
}

TEST_F(Runner, ARecordingReplaysToTheSameState) {
  // Uses a raw finger down and up in place of a tap. The Go button is anchored at the centre of
  // the canvas and has to lie under 640, 360 for the press to count.
  write("in.txt", "1 down 0 640 360\n2 up 0\n4 call Counter.add 3\n6 key Space down\n7 key Space up\n");
  // This run also writes its input to rec.txt, which is then the only input of the second run.
  json first = report({"--frames", "10", "--input", (dir_ / "in.txt").string(), "--record",
                       (dir_ / "rec.txt").string(), "--watch", "Counter.count"});
  json second = report({"--frames", "10", "--input", (dir_ / "rec.txt").string(), "--watch", "Counter.count"});
  // 1 from the touch, 3 from the call and 100 from Space. The fixed number matters because two
  // runs that both ignored their input would also be equal.
  EXPECT_EQ(first["watch"]["Counter.count"], 104);
  EXPECT_EQ(first["watch"], second["watch"]);
  EXPECT_EQ(first["frames"], second["frames"]);
}

TEST_F(Runner, MissingTargetsAreReportedAsErrorsNotCrashes) {
  // Each line is well formed, so the script is accepted and the faults come up only as the events
  // are played: no such object, method or class, and a word where add takes a number. The run
  // still ends with status 0, which report checks.
  write("in.txt", "1 tap Nowhere\n2 call Counter.explode\n3 call Nope.x\n4 call Counter.add many\n");
  json r = report({"--frames", "5", "--input", (dir_ / "in.txt").string()});
  EXPECT_EQ(r["errors"].size(), 4u) << r["errors"].dump();
}

TEST_F(Runner, BadArgumentsAndFilesExitWithTwo) {
  write("bad.txt", "0 tap Canvas/Go\nseven up 0\n");
  struct Row {
    std::vector<std::string> args;
    const char* message;
  } rows[] = {
      {{"--frames", "0"}, "frames"},
      {{"--bogus"}, "bogus"},
      {{"--input", (dir_ / "missing.txt").string()}, "missing.txt"},
      {{"--input", (dir_ / "bad.txt").string()}, "bad.txt:2: expected a frame number"},
      {{"--watch", "Nope.field"}, "unknown class Nope"},
      {{"--watch", "Counter.speed"}, "Counter has no field speed"},
      {{"--scene", "Elsewhere"}, "unknown scene"},
      {{"--ads", "loud"}, "ads"},
  };
  for (auto& row : rows) {
    std::string out;
    // Status 2 means the run could not start with these arguments or files. It differs from the 1
    // that --check-scenes returns for faults in the scenes.
    EXPECT_EQ(run(row.args, out), 2) << row.message;
    EXPECT_NE(err.find(row.message), std::string::npos) << "stderr: " << err;
  }
  // A settings path that is no regular file is refused and left as it is.
  fs::create_directory(dir_ / "prefs.json");
  std::string out;
  EXPECT_EQ(run({"--frames", "1"}, out), 2);
  EXPECT_NE(err.find("prefs.json is not a regular file"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_directory(dir_ / "prefs.json"));
}

// An input script is a regular file of sane size: a device or a FIFO would be read for ever.
TEST_F(Runner, InputScriptsAreRegularFilesOfSaneSize) {
  // Nothing ever writes to this FIFO, so an ordinary open for reading would block. The kind of
  // file has to be checked before that, or the test hangs.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  {
    std::ofstream big(dir_ / "big.txt");
    // The file starts with a valid line, so its beginning gives no reason to refuse it.
    big << "0 up 0\n";
  }
  // 65 shifted left by 20 bits is 65 MiB, or 68157440 bytes, which has to be above the reader's
  // limit.
  fs::resize_file(dir_ / "big.txt", std::uintmax_t{65} << 20);  // sparse: no disk used
  const struct {
    std::string path;
    const char* message;
  } rows[] = {
      {"/dev/zero", "/dev/zero: not a regular file"},
      {(dir_ / "fifo").string(), "fifo: not a regular file"},
      {(dir_ / "big.txt").string(), "big.txt: larger than"},
  };
  for (const auto& row : rows) {
    std::string error;
    // The reader is called directly for its message, then the same path goes through the command
    // line to check the exit status.
    EXPECT_FALSE(app::readScript(row.path, error)) << row.path;
    EXPECT_NE(error.find(row.message), std::string::npos) << error;
    std::string out;
    EXPECT_EQ(run({"--input", row.path}, out), 2) << row.path;
  }
}

// Every numeric option takes only finite values within its range, as written: nothing wraps.
TEST_F(Runner, NumericOptionsRefuseWhatTheyCannotHold) {
  // Several values sit just past a type's range. 18446744073709551616 is 2^64, one more than an
  // unsigned 64-bit integer holds; 4294967456 is 2^32 + 160 and would pass as a height of 160 if
  // cut to 32 bits; 1e400 is too large for a double.
  const std::vector<std::string> rows[] = {
      {"--dt", "nan"},      {"--dt", "inf"},     {"--dt", "-inf"},   {"--dt", "1e400"},
      {"--dt", "0"},        {"--dt", "-0.1"},    {"--dt", "1e30"},   {"--dt", "0.1x"},
      {"--frames", "18446744073709551616"},      {"--frames", "99999999999999999999999"},
      {"--frames", "1e30"}, {"--frames", "nan"}, {"--frames", "-1"}, {"--frames", "0"},
      {"--frames", "2.5"},  {"--width", "nan"},  {"--width", "1e9"}, {"--height", "4294967456"},
      {"--height", "inf"},
  };
  for (auto& row : rows) {
    std::string out;
    EXPECT_EQ(run(row, out), 2) << row[0] << " " << row[1];
    EXPECT_NE(err.find(row[0]), std::string::npos) << row[1] << ": " << err;
  }
  std::string out;
  // 2^64 - 1 frames and a step of 10 are both accepted. The missing script ends the run with
  // status 2 before a frame is played, so the large count costs nothing, and the two checks below
  // show that neither option was the reason.
  EXPECT_EQ(run({"--frames", "18446744073709551615", "--dt", "10", "--input", "missing.txt"}, out), 2);
  EXPECT_EQ(err.find("--frames"), std::string::npos) << err;
  EXPECT_EQ(err.find("--dt"), std::string::npos) << err;
}

TEST_F(Runner, ScriptLineFaultsAsATable) {
  struct Row {
    const char* line;
    const char* message;
  } rows[] = {
      {"x tap A", "expected a frame number"},
      {"-1 tap A", "expected a frame number"},
      {"3", "missing action"},
      {"3 jump", "unknown action \"jump\""},
      {"3 tap", "tap needs"},
      {"3 down 0 1", "down needs <finger> <x> <y>"},
      {"3 move a 1 2", "move needs"},
      {"3 up", "up needs <finger>"},
      {"3 key Escape sideways", "key needs <name> down|up"},
      {"3 call nodot", "call needs <Class>.<method>"},
      {"3 prefs set k x", "prefs set needs <key> <int>"},
      {"3 prefs remove k", "prefs needs set or set-text"},
      {"3 key Escpe down", "unknown key \"Escpe\""},
      {"3 key Gamepad Z up", "unknown key \"Gamepad Z\""},
      {"3 down -1 10 10", "a finger is a whole number from 0 to 31"},
      {"3 move 2147483647 10 10", "a finger is a whole number"},
      {"3 up 99999", "a finger is a whole number"},
      {"3 down 0 nan 10", "down needs finite pixel coordinates"},
      {"3 move 0 10 -inf", "move needs finite pixel coordinates"},
      {"3 call Counter.press now", "Counter.press takes no argument, got \"now\""},
  };
  for (auto& row : rows) {
    std::string error;
    auto events = app::parseScript(std::string("# header\n") + row.line + "\n", "s.txt", error);
    EXPECT_FALSE(events) << row.line;
    EXPECT_NE(error.find("s.txt:2: "), std::string::npos) << error;
    EXPECT_NE(error.find(row.message), std::string::npos) << row.line << " -> " << error;
  }
  std::string error;
  // Key names match whatever their case: "gamepad a" and "escape" are accepted as written here.
  EXPECT_TRUE(app::parseScript("0 key gamepad a down\n0 key escape up\n0 call Counter.add 3\n", "s.txt", error))
      << error;
  // A key name may contain a space, and the text from the # on is dropped. The later frame is
  // written first so that the sorting can be seen: 5 then 1 comes out as 1 then 5.
  auto ok = app::parseScript("5 key Left Shift down # comment\n1 up 0\n", "s.txt", error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(ok->size(), 2u);
  EXPECT_EQ((*ok)[0].frame, 1u);  // sorted by frame
  EXPECT_EQ((*ok)[1].target, "Left Shift");
}

TEST_F(Runner, SceneCheckerNamesFileObjectAndFault) {
  // Start is sound, Broken has a file with faults and Missing has no file at all. One run must
  // produce all the messages below, so the check may not stop at the first fault.
  write("scenes/build.json", R"({"scenes": ["Start", "Broken", "Missing"]})");
  write("scenes/Broken.json", R"({"objects": [{"name": "Panel", "children": [
      {"name": "Bar", "tag": "Enemy", "components": [{"class": "Counter", "speed": 2},
                                                     {"class": "Ghost"},
                                                     {"class": "Counter", "pick": "Panel/Nope"}]}]}]})");
  std::string out;
  // Status 1 says that the check ran and found faults; the messages go to stdout, not stderr.
  EXPECT_EQ(run({"--check-scenes"}, out), 1);
  for (const char* part : {"Broken.json: Panel/Bar: unknown tag \"Enemy\"",
                           "Broken.json: Panel/Bar: Counter has no field \"speed\"",
                           "Broken.json: Panel/Bar: unknown class \"Ghost\"",
                           "Counter.pick: no object at path \"Panel/Nope\"",
                           "missing scene \"Missing\""})
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
  // A clean project: every scene the game's code loads is in the build list and has a file.
  json list = {"Start", "Next"};
  // Scenes that registered code declares it loads must be in the build list too, so each gets an
  // entry and an empty file. Without them the check would not pass.
  for (const auto& [name, who] : declaredLoadedScenes()) {
    // Keeps a name from being listed twice, for instance when two components declare the same
    // scene.
    if (std::find(list.begin(), list.end(), name) != list.end()) continue;
    list.push_back(name);
    write("scenes/" + name + ".json", R"({"objects": []})");
  }
  // Broken.json is still on disk but no longer listed, and the check passes with it there.
  write("scenes/build.json", json{{"scenes", list}}.dump());
  EXPECT_EQ(run({"--check-scenes"}, out), 0) << out;
  EXPECT_NE(out.find("scenes ok"), std::string::npos);
}

// Bytes that are not UTF-8 never reach the report from a script, and those logged or stored by
// other means are replaced rather than stopping the report.
TEST_F(Runner, TextThatIsNotUtf8IsRefusedOrReplaced) {
  // Three kinds of malformed text: e9 opens a three-byte sequence that does not follow, ff and fe
  // occur nowhere in UTF-8, and c3 lacks its second byte.
  for (const char* line : {"0 prefs set-text name caf\xe9", "0 call Counter.name \xff\xfe", "0 tap Canvas/\xc3"}) {
    std::string error;
    EXPECT_FALSE(app::parseScript(std::string(line) + "\n", "s.txt", error)) << line;
    EXPECT_NE(error.find("s.txt:1: not valid UTF-8"), std::string::npos) << error;
  }
  std::string error;
  // The same word with its last letter as the proper two bytes c3 a9 is accepted, so it is the
  // encoding that counts and not the use of ASCII.
  EXPECT_TRUE(app::parseScript("0 prefs set-text name caf\xc3\xa9\n", "s.txt", error)) << error;

  // This part does not go through run, so it has to clear the shared settings and error log
  // itself; errors[0] below is then the error logged here.
  Prefs::global().reset();
  clearLoggedErrors();
  // Logging and storing directly bypasses the script parser, which would have refused both
  // strings.
  logError("no object \"Canvas/\xc3\"");
  Prefs::global().setString("name", "caf\xe9");
  std::string text;
  ASSERT_NO_THROW(text = app::reportText(app::buildReport(3, {})));
  const json r = json::parse(text);
  // The bytes ef bf bd are U+FFFD, the Unicode replacement character. Only the broken byte is
  // exchanged, and the quote after it survives.
  EXPECT_EQ(r["errors"][0], "no object \"Canvas/\xef\xbf\xbd\"");
  EXPECT_EQ(r["prefs"]["strings"]["name"], "caf\xef\xbf\xbd");
  // Removes the error logged on purpose, so it does not remain in the shared log after this test.
  clearLoggedErrors();
}

// Build-list names the file system refuses are faults of the check, never a throw out of it.
TEST_F(Runner, SceneCheckerSurvivesNamesTheFileSystemRefuses) {
  // Directories that bear the names of scene files: they exist, so a mere test for existence would
  // let them through.
  fs::create_directories(dir_ / "scenes" / "Folder.json");
  fs::create_directories(dir_ / "scenes" / "templates" / "folder.json");
  // Far beyond the 255 bytes that common file systems allow for one name, so even asking about the
  // file can fail with an error other than "not found".
  const std::string longName(5000, 'n');
  // The explicit length of 8 keeps the NUL inside the name; built from the literal alone, the
  // string would end after "Bad".
  json list = {"Start", "Folder", longName, std::string("Bad\0Name", 8)};
  write("scenes/build.json", json{{"scenes", list}}.dump());
  std::string out;
  int status = -1;
  ASSERT_NO_THROW(status = run({"--check-scenes"}, out));
  EXPECT_EQ(status, 1) << out;
  for (const char* part : {"Folder.json: not a regular file", "nnnn.json: ", "holds a NUL byte"})
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
}

// With a level manifest the check knows which scenes are only planned: those are listed apart
// and pass; a built one that is missing, a planned one that exists, a build list other than the
// manifest's and a scene the router loads outside the build list are faults.
TEST_F(Runner, SceneCheckerHoldsTheScenesToTheLevelManifest) {
  // Shows both ways for a scene to be only planned: Later is named under notBuilt, and Two has no
  // "place" while One has. The build list that follows from the manifest is first, then the levels
  // of the modes, then last: Start, One, Two, Later.
  json manifest = json::parse(R"({
    "finishedMode": "Start",
    "buildList": {"first": ["Start"], "last": ["Later"]},
    "notBuilt": ["Later"],
    "modes": [{"number": 1, "name": "Training", "kind": "flight", "levelKey": "T_NewLevels",
               "frontierKey": "T_RedCircle", "count": 2, "route": "per-level",
               "levels": [{"scene": "One", "place": {}}, {"scene": "Two"}]}]})");
  // The scenes the game's components load by name stand at the end of both lists.
  json build = {"Start", "One", "Two", "Later"};
  for (const auto& [name, who] : declaredLoadedScenes()) {
    if (std::find(build.begin(), build.end(), name) != build.end()) continue;
    build.push_back(name);
    // Appended to the manifest and the build list in the same order, because the check compares
    // the two by position as well as by name.
    manifest["buildList"]["last"].push_back(name);
    write("scenes/" + name + ".json", R"({"objects": []})");
  }
  const std::string buildList = json{{"scenes", build}}.dump();
  write("scenes/levels.json", manifest.dump());
  write("scenes/build.json", buildList);
  // Two and Later get no file on purpose, since a planned scene that exists is itself a fault.
  for (const char* name : {"Start", "One"}) write(std::string("scenes/") + name + ".json", R"({"objects": []})");
  std::string out;
  EXPECT_EQ(run({"--check-scenes"}, out), 0) << out;
  EXPECT_NE(out.find("not built yet (2): Later Two"), std::string::npos) << out;
  EXPECT_NE(out.find("scenes ok"), std::string::npos) << out;

  const struct {
    const char* what;
    // Brings exactly one fault into a project that has just been restored to a sound state.
    std::function<void()> spoil;
    const char* says;
  } faults[] = {
      {"a built level without its file", [&] { fs::remove(dir_ / "scenes" / "One.json"); }, "missing scene \"One\""},
      {"a planned scene that exists", [&] { write("scenes/Two.json", R"({"objects": []})"); },
       "says \"Two\" is not built yet"},
      {"another build list",
       [&] {
         json other = json::parse(buildList);
         // Exchanges One and Two: the names stay the same and the order alone makes the lists
         // differ.
         std::swap(other["scenes"][1], other["scenes"][2]);
         write("scenes/build.json", other.dump());
       },
       "differs from the build list of the level manifest"},
      {"a broken manifest", [&] { write("scenes/levels.json", R"({"modes": 3})"); }, "levels.json: "},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    // Undoes what the row before may have spoiled. Without this, the One.json deleted by the first
    // row would still be missing in the second, and that fault would be mixed with the one under
    // test.
    write("scenes/levels.json", manifest.dump());
    write("scenes/build.json", buildList);
    write("scenes/One.json", R"({"objects": []})");
    fs::remove(dir_ / "scenes" / "Two.json");
    f.spoil();
    EXPECT_EQ(run({"--check-scenes"}, out), 1) << out;
    EXPECT_NE(out.find(f.says), std::string::npos) << out;
  }
}

// The project as committed: every built scene is sound, so the check can gate a build.
TEST_F(Runner, TheProjectsScenesCheckClean) {
  // Starts the built game as its own process on the source tree, in place of the fixture's
  // temporary project. The quotes keep a path with spaces in one piece for the shell.
  std::string cmd = std::string(AERO_BINARY) + " --check-scenes --data '" + std::string(AERO_SOURCE_DIR) + "'";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // pclose returns a wait status, not the exit code. The code can be taken out of it only when the
  // process ended by exiting, so WIFEXITED is asserted before WEXITSTATUS is used.
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  EXPECT_NE(out.find("scenes ok"), std::string::npos) << out;
}

TEST_F(Runner, TheGameExecutableRunsHeadless) {
  // No --data is given, so the executable has to find its data by itself. The settings go to the
  // temporary directory to leave the user's own file alone, and stderr is discarded.
  std::string cmd = std::string(AERO_BINARY) + " --headless --frames 30 --report --prefs " +
                    (dir_ / "p.json").string() + " 2>/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  json r = json::parse(out);
  EXPECT_EQ(r["frames"], 30);
  EXPECT_TRUE(r["errors"].empty()) << r["errors"].dump();
}

// The player's settings take effect at start from the store; --fullscreen wins for the run
// without changing the stored choice.
TEST_F(Runner, StoredSettingsApplyAtStartAndFullscreenOptionWinsForTheRun) {
  namespace ps = player_settings;
  struct Case {
    const char* name;
    std::string store;
    std::vector<std::string> args;
    bool fullscreen;
    float music, effects;
    int storedFullscreenAfter;  // -1: absent
  };
  // Volumes are stored as text and held to the range 0 to 1, so "2" gives 1 and "-1" gives 0. Keys
  // that are absent mean full volume and a window.
  const Case cases[] = {
      {"fresh store", R"({"format": 1, "ints": {}, "strings": {}})", {}, false, 1, 1, -1},
      {"stored choices", R"({"format": 1, "ints": {"aero.fullscreen": 1},
          "strings": {"aero.musicVolume": "0.25", "aero.effectsVolume": "0.5"}})", {}, true, 0.25f, 0.5f, 1},
      {"out of range volumes", R"({"format": 1, "ints": {}, "strings": {"aero.musicVolume": "2",
          "aero.effectsVolume": "-1"}})", {}, false, 1, 0, -1},
      {"--fullscreen over a windowed choice", R"({"format": 1, "ints": {"aero.fullscreen": 0}, "strings": {}})",
       {"--fullscreen"}, true, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites whatever the previous case's run saved, so each case starts from its own store.
    write("prefs.json", c.store);
    std::vector<std::string> args = {"--frames", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string out;
    ASSERT_EQ(run(args, out), 0) << err;
    EXPECT_EQ(device::fullscreen(), c.fullscreen);
    // The argument picks the group: true for music, false for effects.
    EXPECT_FLOAT_EQ(audio::AudioSystem::get().groupVolume(true), c.music);
    EXPECT_FLOAT_EQ(audio::AudioSystem::get().groupVolume(false), c.effects);
    Prefs after;
    ASSERT_TRUE(after.open(dir_ / "prefs.json"));
    // hasKey separates an absent choice from a stored 0. The fresh store must still have no entry
    // after the run, and the windowed choice must still read 0 although --fullscreen was in force.
    EXPECT_EQ(after.hasKey(ps::kFullscreen) ? after.getInt(ps::kFullscreen) : -1, c.storedFullscreenAfter);
  }
}

}  // namespace
}  // namespace aero::test
