#pragma once
// The device and application facilities the game reaches: screen orientation, screen sleep,
// target frame rate, network reachability, opening a configured link, quitting, the developer
// log line, the date and time as text, and resources loaded by name.
//
// State lives in this module; the window and runner read it. Engine::reset() (tests) puts it
// back to the start values, drops the listener and the injected launcher, and leaves links in
// log-only mode so that no test can start a browser by accident.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace aero::device {

// ---- screen orientation ---------------------------------------------------------------------

enum class Orientation { Portrait, LandscapeLeft, LandscapeRight, AutoRotation };

// LandscapeLeft at start.
Orientation orientation();
// Notifies the listener when the value changes; setting the current value again does nothing.
void setOrientation(Orientation o);
// One listener (the window: portrait gives it a portrait shape); an empty function removes it.
void setOrientationListener(std::function<void(Orientation)> listener);
const char* orientationName(Orientation o);  // "Portrait", "LandscapeLeft"...

// ---- fullscreen -----------------------------------------------------------------------------

// The fullscreen state asked for, false at start. A headless run only keeps the request; a
// window follows it through the listener.
bool fullscreen();
// Notifies the listener when the value changes.
void setFullscreen(bool on);
// One listener (the window); an empty function removes it.
void setFullscreenListener(std::function<void(bool)> listener);

// ---- screen sleep ---------------------------------------------------------------------------

inline constexpr int kNeverSleep = -1;
inline constexpr int kSystemSetting = -2;

// Seconds of inactivity before the screen dims, or kNeverSleep / kSystemSetting (the start
// value). The desktop cannot set a time-out: any value other than kNeverSleep means the
// system's own setting. With SDL video up this turns the screen saver off or on at once.
void setSleepTimeout(int seconds);
int sleepTimeout();
bool neverSleep();
// Re-applies the sleep state to SDL; the window calls it after it brings video up.
void applyScreenSleep();

// ---- target frame rate ----------------------------------------------------------------------

inline constexpr int kDefaultFrameRate = -1;

// Frames per second the window loop aims for; kDefaultFrameRate (the start value, also what
// any value <= 0 becomes) leaves it to the window's default.
void setTargetFrameRate(int fps);
int targetFrameRate();

// ---- network reachability -------------------------------------------------------------------

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

// Reachable when the IPv4 or IPv6 routing table holds a default route that is up, on an
// interface that is up and not the loopback. Read afresh on every call (cheap: two small
// /proc files); an unreadable table counts as holding no route.
NetworkReachability reachability();
bool networkReachable();
// Tests and tools: other routing tables and interface folder (default /proc/net/route,
// /proc/net/ipv6_route, /sys/class/net). Empty paths restore the defaults.
void setRouteFiles(std::filesystem::path ipv4, std::filesystem::path ipv6,
                   std::filesystem::path interfaceDir = {});
// Tests of the game: forces the answer; nullopt returns to the real check.
void setReachabilityOverride(std::optional<NetworkReachability> value);

// ---- links ----------------------------------------------------------------------------------

// The build's link file: a JSON object of named http(s) links (default dataDir()/config/
// links.json), read on first use and again after a new path is set. Entries that are not an
// http(s) URL without spaces or control characters are logged errors and left out.
void setLinkFile(std::filesystem::path file);
const std::filesystem::path& linkFile();
// The configured link of that name ("moreGames", "rateUs", "privacyPolicy", "promo1"...).
std::optional<std::string> link(const std::string& name);

// Starts a program with these arguments (argv[0] is the program, searched on PATH) without a
// shell and without waiting for it; true when it was started.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
// Tests: replaces the system launcher; an empty function restores it.
void setLauncher(Launcher launcher);
// Headless runs (set by the runner) log the URL instead of opening it.
void setHeadless(bool headless);
bool headless();

// Opens a configured http(s) link with the system opener (xdg-open URL). Anything not in the
// link file, or not http/https, is refused with a logged error. True when accepted (opened,
// or logged in a headless run).
bool openUrl(const std::string& url);
// openUrl(link(name)); an unknown name is a logged error.
bool openLink(const std::string& name);
// Every URL accepted by openUrl since start or the last reset, oldest first.
const std::vector<std::string>& openedUrls();

// ---- application ----------------------------------------------------------------------------

// Asks the engine to quit; the runner ends its loop after the frame.
void quit();

inline constexpr const char* kLogPrefix = "[game] ";
// The game's developer log line: an info line with kLogPrefix, also kept in memory.
void log(const std::string& line);
// At least this many of the latest lines stay in memory; older ones go, so a component that logs
// every physics step cannot grow the process without end.
inline constexpr std::size_t kKeptLogLines = 1000;
// The latest lines written by log() since start or the last reset (at least kKeptLogLines of
// them, oldest first), without the prefix.
const std::vector<std::string>& logLines();

// ---- date and time --------------------------------------------------------------------------

struct DateTime {
  int year = 1, month = 1, day = 1;     // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;  // 24-hour clock
  bool operator==(const DateTime&) const = default;
};

// The current local date and time, to the second.
DateTime now();
// The default text form, "MM/dd/yyyy HH:mm:ss" ("02/29/2024 23:05:09").
std::string formatDateTime(const DateTime& t);
std::string nowText();
// Reads the default form back; one-digit month, day, hour, minute and second are accepted
// too, surrounding blanks are ignored. Nullopt for anything else or a date that does not
// exist (02/30, 02/29 of a common year, 24:00:00).
std::optional<DateTime> parseDateTime(const std::string& text);
bool isLeapYear(int year);
int daysInMonth(int year, int month);

// ---- resources ------------------------------------------------------------------------------

// The file of resource NAME under dataDir()/assets/resources: NAME itself, or else NAME with
// an extension (the first in name order: "handle" finds handle.png). Names may hold
// sub-folders but no "..", and may not be absolute (a logged error). Nullopt when missing.
std::optional<std::filesystem::path> resourcePath(const std::string& name);
// Contents of the resource as text; nullopt when missing or unreadable.
std::optional<std::string> loadTextResource(const std::string& name);
// The resource parsed as JSON; nullopt when missing, and a logged error when not valid JSON.
std::optional<nlohmann::json> loadJsonResource(const std::string& name);

// ---- tests ----------------------------------------------------------------------------------

// Back to the start values (Engine::reset() calls it), links in log-only mode.
void reset();

}  // namespace aero::device
