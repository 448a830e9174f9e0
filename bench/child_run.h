#pragma once
// The desktop benchmarks run the game itself as a child process, the way a player starts it: wall
// time from spawning it to its exit, and its peak resident memory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildRun {
  bool ok = false;  // exited with status 0
  double seconds = 0;
  double peakMiB = 0;
};

// Runs the game built next to this benchmark with `args`, its output discarded, a settings file
// of its own that starts empty, and the project folder as its data.
inline ChildRun runGame(const std::vector<std::string>& args) {
  const std::filesystem::path prefs =
      std::filesystem::temp_directory_path() / ("aero_bench_" + std::to_string(::getpid()) + ".prefs");
  std::filesystem::remove(prefs);
  std::vector<std::string> argv{AERO_BINARY, "--data", AERO_SOURCE_DIR, "--prefs", prefs.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, raw[0], &quiet, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::filesystem::remove(prefs);
  std::filesystem::remove(prefs.string() + ".lock");
  return run;
}

// The windowed benchmarks need an X display; false (with the way to get one) when there is none.
inline bool haveDisplay() {
  if (std::getenv("DISPLAY")) return true;
  std::fprintf(stderr, "no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
  return false;
}

}  // namespace bench
