#pragma once
// Input scripts: one event a line, `#` comments, `<frame> <action> ...`, where frame is the
// index (from 0) of the frame in which the event happens:
//   tap <object path or name>      press on the centre of that UI element, release next frame
//   down <finger> <x> <y>          pixels, origin bottom-left
//   move <finger> <x> <y>
//   up <finger>
//   key <name> down|up             SDL key names: Escape, Up, W, Space, Left Shift...
//   call <Class>.<method> [arg]    on the first component of that class in the active scene
//   prefs set <key> <int>
//   prefs set-text <key> <text>
// A recording (--record) is written in the same form, so it replays.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace aero::app {

struct ScriptEvent {
  enum class Kind { Tap, Down, Move, Up, Key, Call, PrefsSet, PrefsSetText };
  std::uint64_t frame = 0;
  Kind kind = Kind::Tap;
  std::string target;  // tap: object; key: name; call: Class.method; prefs: key
  std::string text;    // call: argument text; prefs set-text: value
  int finger = 0;
  Vec2 position{0, 0};
  bool down = true;    // key
  int intValue = 0;    // prefs set
  bool hasArg = false; // call
  int line = 0;
  std::string action;  // the line after the frame number, as written (for recordings)
};

// Parses a whole script; on a fault, `error` says "file:line: fault" and the result is empty.
std::optional<std::vector<ScriptEvent>> parseScript(const std::string& text, const std::string& label,
                                                    std::string& error);
std::optional<std::vector<ScriptEvent>> readScript(const std::filesystem::path& file, std::string& error);

// Feeds the events due in each frame into the engine, before that frame runs.
class Recorder;
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEvent> events, Recorder* recorder = nullptr);
  // Applies every event of frame `frame` (and the releases of earlier taps).
  void apply(std::uint64_t frame);
  bool finished(std::uint64_t frame) const;

 private:
  void run(const ScriptEvent& e, std::uint64_t frame);
  std::vector<ScriptEvent> events_;
  Recorder* recorder_;
  std::size_t next_ = 0;
  std::vector<std::uint64_t> tapReleases_;  // frames in which finger 0 goes up
};

// Writes what the player did as script lines.
class Recorder {
 public:
  bool open(const std::filesystem::path& file);
  bool isOpen() const { return out_.is_open(); }
  void line(std::uint64_t frame, const std::string& action);
  void close();

 private:
  std::ofstream out_;
};

// Runs a `call` as a bound button would; false with the reason logged when it cannot.
bool callMethod(const std::string& classDotMethod, const std::string& argText, bool hasArg);

}  // namespace aero::app
