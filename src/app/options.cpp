/*
 * Defines the command line and the place of the settings file. Each flag is bound to a field of
 * Options, so parsing writes straight into the caller's struct, and a flag that is not given
 * leaves its field as it was. Number checks run on the argument text before conversion. Help,
 * version and bad arguments arrive as exceptions and become exit statuses; defaultPrefsFile stands
 * apart and is not called while parsing.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <iostream>

#include <CLI/CLI.hpp>

namespace aero::app {

// A variable that is set but empty counts as unset. With neither variable usable the result is a
// relative path, so the file then depends on the working directory.
std::filesystem::path defaultPrefsFile() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "aerodrome" / "prefs.json";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "aerodrome" / "prefs.json";
  return std::filesystem::path("aerodrome-prefs.json");
}

namespace {

// Numbers are checked as written, before CLI11 converts them: a conversion may wrap (a frame
// count beyond 64 bits) or carry NaN and infinities through a range check.
CLI::Validator wholeNumber(std::uint64_t lo, std::uint64_t hi) {
  // The bounds are captured by value because the validator runs during parse, long after this
  // function has returned.
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        std::uint64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The end test refuses trailing text such as "12x", which from_chars would otherwise read
        // as 12. A sign is refused too: "-1" does not parse as unsigned. A number beyond 64 bits
        // sets ec instead of wrapping.
        if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
          return "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                 text;
        return "";
      },
      "INT in [" + std::to_string(lo) + " - " + std::to_string(hi) + "]");
}

CLI::Validator positiveSeconds(double hi) {
  return CLI::Validator(
      [hi](std::string& text) -> std::string {
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars accepts "nan" and "inf" as doubles, and NaN would slip through both
        // comparisons, so isfinite is needed. With a limit of 10, "10" passes while "0" and "10.5"
        // do not.
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v <= 0 || v > hi)
          return "expected seconds above 0 and at most " + std::to_string(static_cast<int>(hi)) + ", got " + text;
        return "";
      },
      "SECONDS in (0 - " + std::to_string(static_cast<int>(hi)) + "]");
}

}  // namespace

std::optional<int> parseOptions(int argc, char** argv, Options& out) {
  CLI::App app{"Aerodrome: fly missions, drive the ground modes and clear the airport jam."};
  // Options copy these defaults when they are added, so this has to come before the first
  // add_option for the help to show default values.
  app.option_defaults()->always_capture_default();
  app.add_flag("--headless", out.headless, "Run without a window, sound device or GL");
  // The lower bound of 1 refuses "--frames 0"; running without a limit is asked for by leaving the
  // flag out.
  app.add_option("--frames", out.frames, "Stop after this many frames")
      ->check(wholeNumber(1, std::numeric_limits<std::uint64_t>::max()));
  app.add_option("--dt", out.dt, "Seconds of real time per frame (fixed step)")->check(positiveSeconds(10));
  app.add_option("--scene", out.scene, "Start in this scene instead of the boot scene");
  app.add_option("--prefs", out.prefs, "The settings file (default: the user's data folder)");
  app.add_option("--input", out.input, "Play an input script or recording")->check(CLI::ExistingFile);
  app.add_option("--record", out.record, "Record the player's input to this file");
  app.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame");
  app.add_flag("--report", out.report, "Print a JSON summary on stdout at exit");
  app.add_option("--watch", out.watch, "Report Class.field or Class::static at exit (repeatable)");
  app.add_flag("--check-scenes", out.checkScenes, "Load every scene of the build list and report faults");
  app.add_flag("--list-classes", out.listClasses,
               "Print every class scene data can use, with its fields, methods and statics");
  app.add_flag("--fullscreen", out.fullscreen,
               "Start in fullscreen for this run, whatever the settings chose");
  app.add_option("--width", out.width, "Window width in pixels")->check(wholeNumber(160, 16384));
  app.add_option("--height", out.height, "Window height in pixels")->check(wholeNumber(160, 16384));
  app.add_flag("--mute", out.mute, "No sound (the null audio backend)");
  app.add_option("--ads", out.ads, "Ads service: house or off")->check(CLI::IsMember({"house", "off"}));
  app.add_flag("--autopilot", out.autopilot, "Let the bot fly the active flight level");
  app.add_option("--data", out.dataDir, "The folder holding scenes/ and assets/")->check(CLI::ExistingDirectory);
  // The name and version are joined as adjacent literals, so AERO_VERSION must be a quoted string.
  app.set_version_flag("--version", "aerodrome " AERO_VERSION, "Print the game's version");
  try {
    // Help and version requests are ParseErrors as well, so their handlers must stand before the
    // general one, or they would print as errors and return 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "aerodrome: " << e.what() << "\n(see aerodrome --help)\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace aero::app
