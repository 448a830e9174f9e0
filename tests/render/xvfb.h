#pragma once
// A private X server (Xvfb, Mesa llvmpipe behind it) for the screenshot tests and the render
// benchmark, so they run on machines without a display. Header-only: the benchmark includes it
// too.
//
// The server is started on the first free display of :90 .. :99 with -nolisten tcp; it reports
// itself ready through -displayfd, and its socket /tmp/.X11-unix/X<n> must exist before DISPLAY
// is pointed at it. It dies with this process (parent-death signal) and is stopped by its
// process id.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace aero::test {

class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb() { stop(); }

  // Starts the server and sets DISPLAY; false with failure() saying why. A busy machine can
  // make every display fail at once (a server of an earlier run still going down), so the
  // round is tried twice.
  bool start(int width = 1280, int height = 1024) {
    if (pid_ > 0) return true;
    for (int round = 0; round < 2; ++round) {
      if (round) std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (startRound(width, height)) return true;
      if (gaveUp_) break;
    }
    return false;
  }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    display_ = -1;
    if (hadDisplay_)
      setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

  bool running() const { return pid_ > 0; }
  int display() const { return display_; }
  const std::string& failure() const { return failure_; }

 private:
  static constexpr int kFirstDisplay = 90, kLastDisplay = 99;

  bool startRound(int width, int height) {
    failure_.clear();
    for (int n = kFirstDisplay; n <= kLastDisplay; ++n) {
      if (gaveUp_) break;
      if (exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;  // taken
      if (startOn(n, width, height)) {
        if (const char* d = std::getenv("DISPLAY")) previousDisplay_ = d, hadDisplay_ = true;
        setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
        display_ = n;
        return true;
      }
    }
    if (failure_.empty()) failure_ = "every display from :90 to :99 is taken";
    return false;
  }

  static std::string logFile(int n) {
    return "/tmp/aero-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".log";
  }

  // ": <the server's last message>", or nothing.
  static std::string lastLine(const std::string& file) {
    std::string all, line;
    if (FILE* f = std::fopen(file.c_str(), "r")) {
      char buf[512];
      while (std::fgets(buf, sizeof buf, f)) {
        std::string l = buf;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        if (!l.empty()) line = l;
      }
      std::fclose(f);
    }
    return line.empty() ? "" : ": " + line;
  }

  static bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
  }

  bool startOn(int n, int width, int height) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      failure_ = "no pipe for Xvfb";
      return false;
    }
    const std::string display = ":" + std::to_string(n);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t parent = getpid();
    const std::string logPath = logFile(n);  // named by this process, before the fork
    pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      failure_ = "fork failed";
      return false;
    }
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(127);
      dup2(fds[1], 3);  // dup2 clears close-on-exec: the server writes its display number here
      int null = open("/dev/null", O_RDWR);
      int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
      }
      if (log >= 0) dup2(log, 2);
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-displayfd", "3", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Ready when the server writes its number; the end of the pipe means it gave up.
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool ready = false;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[32];
        ssize_t r = read(fds[0], buf, sizeof buf);
        if (r <= 0) break;
        got.append(buf, static_cast<std::size_t>(r));
        if (got.find('\n') != std::string::npos) {
          ready = true;
          break;
        }
      }
    }
    close(fds[0]);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    for (int i = 0; ready && i < 200 && !exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ready && exists(socket) && std::atoi(got.c_str()) == n) {
      pid_ = pid;
      unlink(logPath.c_str());
      return true;
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
      failure_ = "Xvfb could not be run (is the xvfb package installed?)";
      gaveUp_ = true;
    } else {
      failure_ = "Xvfb did not start on " + display + lastLine(logPath);
    }
    unlink(logPath.c_str());
    return false;
  }

  pid_t pid_ = -1;
  int display_ = -1;
  std::string failure_;
  std::string previousDisplay_;
  bool hadDisplay_ = false;
  bool gaveUp_ = false;
};

}  // namespace aero::test
