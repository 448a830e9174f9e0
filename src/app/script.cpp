/*
 * Reads input scripts, plays them into the engine frame by frame, and writes recordings in the
 * same line format. readScript bounds the file and hands its text to parseScript, which checks
 * every line and returns the events sorted by frame. ScriptPlayer::apply must then be called with
 * rising frame numbers, before the engine runs that frame; it keeps its place in the list and the
 * releases its taps still owe. Faults in the text refuse the whole script, while those that show
 * up in play, such as a missing object, are logged and the script goes on.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace aero::app {
namespace {

// Splits at any white space, which includes the carriage return of a Windows line end.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The whole word must be the number: "12x", "+5", an empty word and a value beyond int all fail,
// and `out` then must not be used.
bool toInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// nlohmann's dump is strict by default and throws type_error on bytes that are not UTF-8, so it
// serves as the test.
bool validUtf8(const std::string& s) {
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

// Same rule as toInt. It accepts "inf" and "nan", which is why the pixel coordinates are tested
// with isfinite afterwards.
bool toFloat(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Everything after the first `skip` words of the line, as written.
std::string restAfter(const std::string& line, int skip) {
  // For "12 tap  Main Menu/Play " a skip of 2 gives "Main Menu/Play": the space inside stays,
  // those around it go. With too few words `i` stops at the end of the line and the result is
  // empty.
  std::size_t i = 0;
  for (int w = 0; w < skip; ++w) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  }
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  std::string rest = line.substr(i);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
  return rest;
}

// Finger ids the input layer tracks: the mouse, the secondary pointer and touch fingers.
constexpr int kMaxFinger = 31;
// Repeats the value of kMaxFinger in words; change the two together.
constexpr const char* kFingerRange = "a finger is a whole number from 0 to 31";
bool validFinger(int finger) { return finger >= 0 && finger <= kMaxFinger; }

// Null for an unknown class as well as for an unknown method, so the caller cannot tell which it
// was.
const MethodInfo* findMethod(const std::string& classDotMethod) {
  const auto dot = classDotMethod.find('.');
  const ClassInfo* info = Registry::get().find(classDotMethod.substr(0, dot));
  return info ? info->findMethod(classDotMethod.substr(dot + 1)) : nullptr;
}

}  // namespace

// The first fault ends the parse and no events are returned, so a script is played whole or not at
// all. `label` only serves to name the source in the error.
std::optional<std::vector<ScriptEvent>> parseScript(const std::string& text, const std::string& label,
                                                    std::string& error) {
  std::vector<ScriptEvent> events;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Takes lineNo by reference, so the message names the line being read at the time of the call.
  auto fail = [&](const std::string& why) {
    error = label + ":" + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = raw;
    // Names and texts go on to the settings file and the report, which are UTF-8.
    if (!validUtf8(line)) return fail("not valid UTF-8");
    // The cut comes before the line is split, so a # starts a comment anywhere, even inside an
    // object name or a settings text.
    if (auto hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    auto w = words(line);
    if (w.empty()) continue;
    ScriptEvent e;
    e.line = lineNo;
    // Kept without the frame number, because a recording puts its own in front.
    e.action = restAfter(line, 1);
    int frame = 0;
    if (!toInt(w[0], frame) || frame < 0) return fail("expected a frame number, got \"" + w[0] + "\"");
    e.frame = static_cast<std::uint64_t>(frame);
    if (w.size() < 2) return fail("missing action");
    const std::string& action = w[1];
    if (action == "tap") {
      e.kind = ScriptEvent::Kind::Tap;
      // The rest of the line and not one word, since object names may hold spaces. Whether the
      // object exists is asked when the tap runs, as the scene may change until then.
      e.target = restAfter(line, 2);
      if (e.target.empty()) return fail("tap needs an object path or name");
    } else if (action == "down" || action == "move") {
      e.kind = action == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
      if (w.size() != 5 || !toInt(w[2], e.finger) || !toFloat(w[3], e.position.x) ||
          !toFloat(w[4], e.position.y))
        return fail(action + " needs <finger> <x> <y>");
      if (!validFinger(e.finger)) return fail(kFingerRange);
      if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y))
        return fail(action + " needs finite pixel coordinates");
    } else if (action == "up") {
      e.kind = ScriptEvent::Kind::Up;
      if (w.size() != 3 || !toInt(w[2], e.finger)) return fail("up needs <finger>");
      if (!validFinger(e.finger)) return fail(kFingerRange);
    } else if (action == "key") {
      e.kind = ScriptEvent::Kind::Key;
      // A key name may have several words, so the direction is taken from the last word and only a
      // minimum of four words is asked for.
      if (w.size() < 4 || (w.back() != "down" && w.back() != "up"))
        return fail("key needs <name> down|up");
      e.down = w.back() == "down";
      std::string rest = restAfter(line, 2);
      // "5 key Left Shift down" leaves "Left Shift down"; dropping the 4 letters of "down" leaves
      // "Left Shift ", and the loop below takes off the space.
      e.target = rest.substr(0, rest.size() - w.back().size());
      while (!e.target.empty() && std::isspace(static_cast<unsigned char>(e.target.back()))) e.target.pop_back();
      if (!Input::isKeyName(e.target)) return fail("unknown key \"" + e.target + "\"");
    } else if (action == "call") {
      e.kind = ScriptEvent::Kind::Call;
      if (w.size() < 3 || w[2].find('.') == std::string::npos || w[2].front() == '.' || w[2].back() == '.')
        return fail("call needs <Class>.<method>");
      e.target = w[2];
      e.text = restAfter(line, 3);
      // An argument counts as given when any text follows the method name, so a script cannot pass
      // an empty one explicitly.
      e.hasArg = !e.text.empty();
      // A method known now is held to its argument here; unknown ones are reported when run.
      if (const MethodInfo* m = findMethod(e.target); m && !m->isRoutine && m->arg == ArgKind::None && e.hasArg)
        return fail(e.target + " takes no argument, got \"" + e.text + "\"");
    } else if (action == "prefs") {
      if (w.size() >= 3 && w[2] == "set") {
        e.kind = ScriptEvent::Kind::PrefsSet;
        if (w.size() != 5 || !toInt(w[4], e.intValue)) return fail("prefs set needs <key> <int>");
        e.target = w[3];
      } else if (w.size() >= 3 && w[2] == "set-text") {
        e.kind = ScriptEvent::Kind::PrefsSetText;
        // The text may be left out, which stores an empty string.
        if (w.size() < 4) return fail("prefs set-text needs <key> <text>");
        e.target = w[3];
        e.text = restAfter(line, 4);
      } else {
        return fail("prefs needs set or set-text");
      }
    } else {
      return fail("unknown action \"" + action + "\"");
    }
    events.push_back(std::move(e));
  }
  // Lines may stand in any order in the file, but the player walks the list once from the front.
  // The sort is stable so that events of one frame keep their file order, as a down and a move of
  // the same finger need.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return events;
}

std::optional<std::vector<ScriptEvent>> readScript(const std::filesystem::path& file, std::string& error) {
  // A device would be read for ever and a FIFO may never end: only a regular file of a size
  // far beyond any hand-written script or long recording.
  constexpr std::uintmax_t kMaxBytes = std::uintmax_t{64} << 20;
  // An error from status or file_size is carried along in `ec`: the size tests are skipped and the
  // message below the open reports it.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (!ec && status.type() != std::filesystem::file_type::regular) {
    error = file.string() + ": not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = ec ? 0 : std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxBytes) {
    error = file.string() + ": larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    error = file.string() + ": cannot read the input script";
    return std::nullopt;
  }
  // Read no more than the bound even if the file grows meanwhile.
  std::string text;
  // `size` is sound here: with an error in `ec` the function has returned, and otherwise it is at
  // most 64 MB.
  text.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  // The last block is usually short and puts the stream in a failed state, so the loop goes by
  // gcount and not by the stream. It may pass the bound by part of one 64 KB block, which the test
  // below then refuses.
  while (text.size() <= kMaxBytes && in.read(buffer, sizeof buffer).gcount() > 0)
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxBytes) {
    error = file.string() + ": larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    return std::nullopt;
  }
  return parseScript(text, file.string(), error);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events, Recorder* recorder)
    : events_(std::move(events)), recorder_(recorder) {}

// Owed releases count too: after a tap applied in frame 5 this is false for frame 5, and turns
// true once apply(6) has lifted the finger, if no events are left.
bool ScriptPlayer::finished(std::uint64_t frame) const {
  return next_ >= events_.size() &&
         std::none_of(tapReleases_.begin(), tapReleases_.end(), [frame](auto f) { return f >= frame; });
}

// Releases go before the new events. With taps in frames 5 and 6, frame 6 first lifts finger 0 and
// then presses it again; the other way round the second press would be lifted at once.
void ScriptPlayer::apply(std::uint64_t frame) {
  for (auto it = tapReleases_.begin(); it != tapReleases_.end();) {
    if (*it <= frame) {
      Input::get().fingerUp(0);
      it = tapReleases_.erase(it);
    } else {
      ++it;
    }
  }
  while (next_ < events_.size() && events_[next_].frame <= frame) run(events_[next_++], frame);
}

namespace {
// Null when the engine finds nothing under that path or name; the tap then logs it.
Object* findTarget(const std::string& pathOrName) {
  if (Object* o = Engine::get().find(pathOrName)) return o;
  return nullptr;
}
}  // namespace

void ScriptPlayer::run(const ScriptEvent& e, std::uint64_t frame) {
  // Fingers and keys reach a recording through Input's feed listener; the rest from here.
  bool direct = e.kind == ScriptEvent::Kind::Call || e.kind == ScriptEvent::Kind::PrefsSet ||
                e.kind == ScriptEvent::Kind::PrefsSetText;
  // Written before the event runs, so a call that fails is in the recording as well. A tap is left
  // out here because its press and release go through Input.
  if (recorder_ && direct) recorder_->line(frame, e.action);
  switch (e.kind) {
    case ScriptEvent::Kind::Tap: {
      Object* o = findTarget(e.target);
      if (!o) {
        logError("input script line " + std::to_string(e.line) + ": tap: no active object \"" + e.target + "\"");
        return;
      }
      auto centre = ui::screenCenterOf(*o);
      if (!centre) {
        logError("input script line " + std::to_string(e.line) + ": tap: " + o->path() +
                 " is not a UI element");
        return;
      }
      // A tap uses finger 0, and the release waits for the next frame so that the game sees the
      // finger down for one whole frame.
      Input::get().fingerDown(0, *centre);
      tapReleases_.push_back(frame + 1);
      return;
    }
    case ScriptEvent::Kind::Down: Input::get().fingerDown(e.finger, e.position); return;
    case ScriptEvent::Kind::Move: Input::get().fingerMove(e.finger, e.position); return;
    case ScriptEvent::Kind::Up: Input::get().fingerUp(e.finger); return;
    case ScriptEvent::Kind::Key:
      if (e.down)
        Input::get().keyDown(e.target);
      else
        Input::get().keyUp(e.target);
      return;
    case ScriptEvent::Kind::Call: callMethod(e.target, e.text, e.hasArg); return;
    case ScriptEvent::Kind::PrefsSet: Prefs::global().setInt(e.target, e.intValue); return;
    case ScriptEvent::Kind::PrefsSetText: Prefs::global().setString(e.target, e.text); return;
  }
}

// Looks up class, method and component in turn and logs the first that is missing. The text is
// then converted to the type the method declares; one that does not fit is refused before anything
// is invoked.
bool callMethod(const std::string& classDotMethod, const std::string& argText, bool hasArg) {
  auto dot = classDotMethod.find('.');
  std::string cls = classDotMethod.substr(0, dot), method = classDotMethod.substr(dot + 1);
  const ClassInfo* info = Registry::get().find(cls);
  if (!info) {
    logError("call " + classDotMethod + ": unknown class " + cls);
    return false;
  }
  const MethodInfo* m = info->findMethod(method);
  if (!m) {
    logError("call " + classDotMethod + ": " + cls + " has no method " + method);
    return false;
  }
  Component* target = Engine::get().findComponent(*info);
  // The search with the flag set is only a fallback, so a component found by the plain search is
  // preferred. buildReport's watches choose their component the same way.
  if (!target) target = Engine::get().findComponent(*info, true);
  if (!target) {
    logError("call " + classDotMethod + ": no " + cls + " in the active scene");
    return false;
  }
  // A routine is started by name on its Behaviour and gets no argument, so the argument text is
  // not looked at.
  if (m->isRoutine) {
    if (auto* b = dynamic_cast<Behaviour*>(target)) b->startRoutine(method);
    return true;
  }
  Value arg;
  bool ok = true;
  // Int and Float need an argument that parses to its end. Bool takes exactly "true" or "false",
  // so "1" and a missing argument fail. None refuses any argument.
  switch (m->arg) {
    case ArgKind::None: ok = !hasArg; break;
    case ArgKind::Int: {
      int v = 0;
      ok = hasArg && toInt(argText, v);
      arg = v;
      break;
    }
    case ArgKind::Float: {
      float v = 0;
      ok = hasArg && toFloat(argText, v);
      arg = v;
      break;
    }
    case ArgKind::Bool:
      ok = argText == "true" || argText == "false";
      arg = argText == "true";
      break;
    // A missing argument is passed as an empty string.
    case ArgKind::String: arg = argText; break;
    case ArgKind::Object: {
      // No argument passes a null reference, but a name that finds no object is an error, so a
      // typing slip does not turn into null.
      Object* o = hasArg ? Engine::get().find(argText) : nullptr;
      ok = !hasArg || o;
      arg = Ref<Object>(o);
      break;
    }
  }
  if (!ok) {
    logError("call " + classDotMethod + ": takes " + std::string(argKindName(m->arg)) + ", not \"" +
             argText + "\"");
    return false;
  }
  m->invoke(*target, arg);
  return true;
}

// Empties an existing file. The heading starts with #, so parseScript skips it on replay.
bool Recorder::open(const std::filesystem::path& file) {
  out_.open(file, std::ios::trunc);
  if (out_) out_ << "# recorded input: <frame> <action> ...\n";
  return static_cast<bool>(out_);
}

// Does nothing while no file is open, so callers may hand over lines without asking first.
void Recorder::line(std::uint64_t frame, const std::string& action) {
  if (out_.is_open()) out_ << frame << ' ' << action << '\n';
}

void Recorder::close() {
  if (out_.is_open()) out_.close();
}

}  // namespace aero::app
