#include "platform/device/process.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace aero::device {
namespace {

// Everything the child needs is built before fork: between fork and exec only
// async-signal-safe calls are allowed (other threads may hold the allocator's locks).
struct Argv {
  explicit Argv(const std::vector<std::string>& args) {
    ptrs.reserve(args.size() + 1);
    for (const auto& a : args) ptrs.push_back(const_cast<char*>(a.c_str()));
    ptrs.push_back(nullptr);
  }
  std::vector<char*> ptrs;
};

// In the child: stdin from /dev/null, then exec; on failure report errno through `fd`.
[[noreturn]] void execChild(char* const* argv, int fd) {
  int null = ::open("/dev/null", O_RDONLY);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    if (null != STDIN_FILENO) ::close(null);
  }
  ::execvp(argv[0], argv);
  int err = errno;
  (void)!::write(fd, &err, sizeof err);
  ::_exit(127);
}

// Reads the errno a failed exec wrote; 0 when the pipe closed empty (exec succeeded).
int readExecError(int fd) {
  int err = 0;
  ssize_t n;
  do n = ::read(fd, &err, sizeof err);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The part both ways of starting share: check argv, open the exec-error pipe and fork. Returns
// the child's pid (0 in the child) with `pipeFd` open, or -1 with `error` set and nothing open.
pid_t forkWithErrorPipe(const std::vector<std::string>& argv, int pipeFd[2], int& error) {
  if (argv.empty() || argv[0].empty()) {
    error = EINVAL;
    return -1;
  }
  if (::pipe2(pipeFd, O_CLOEXEC) != 0) {
    error = errno;
    return -1;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    error = errno;
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
  }
  return pid;
}

}  // namespace

SpawnResult spawnDetached(const std::vector<std::string>& argv) {
  SpawnResult result;
  Argv args(argv);
  int pipeFd[2];
  // Double fork: the middle process exits at once, so the program is adopted by init and
  // this process has no child to reap later.
  pid_t middle = forkWithErrorPipe(argv, pipeFd, result.error);
  if (middle < 0) return result;
  if (middle == 0) {
    ::close(pipeFd[0]);
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild == 0) execChild(args.ptrs.data(), pipeFd[1]);
    if (grandchild < 0) {
      int err = errno;
      (void)!::write(pipeFd[1], &err, sizeof err);
    }
    ::_exit(0);
  }
  ::close(pipeFd[1]);
  waitFor(middle);
  result.error = readExecError(pipeFd[0]);
  ::close(pipeFd[0]);
  result.started = result.error == 0;
  return result;
}

SpawnResult runAndWait(const std::vector<std::string>& argv) {
  SpawnResult result;
  Argv args(argv);
  int pipeFd[2];
  pid_t child = forkWithErrorPipe(argv, pipeFd, result.error);
  if (child < 0) return result;
  if (child == 0) {
    ::close(pipeFd[0]);
    execChild(args.ptrs.data(), pipeFd[1]);
  }
  ::close(pipeFd[1]);
  result.error = readExecError(pipeFd[0]);
  ::close(pipeFd[0]);
  int status = waitFor(child);
  result.started = result.error == 0;
  if (result.started) result.exitStatus = status;
  return result;
}

}  // namespace aero::device
