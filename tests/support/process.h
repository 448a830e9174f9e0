#pragma once
// Runs a shell command line made by a test (from paths the test controls) and collects its
// standard output and exit status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace aero::test {

struct CommandResult {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string out;
};

inline CommandResult runCommand(const std::string& cmd) {
  CommandResult r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) r.out.append(buf, n);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

// `s` in single quotes for the shell.
inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace aero::test
