#pragma once
// A display for the window's tests. When DISPLAY is set the tests use it; otherwise the first
// call starts a virtual X server (`Xvfb -displayfd`, on a display it picks itself) with Mesa's
// software renderer, sets DISPLAY for this process and its children, and stops the server when
// the test program exits. Without Xvfb, a test skips with the reason:
//
//   if (const char* why = VirtualDisplay::Unavailable()) GTEST_SKIP() << why;
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class VirtualDisplay {
 public:
  // Null once a display is there; else why there is none.
  static const char* Unavailable() {
    static VirtualDisplay display;
    return display.reason_.empty() ? nullptr : display.reason_.c_str();
  }

 private:
  VirtualDisplay() {
    // Mesa's software renderer: the same picture on every machine, no GPU needed.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // Tests make no sound: SDL's silent driver, so a machine without a sound card stays quiet.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* d = std::getenv("DISPLAY"); d && *d) return;
    const std::string xvfb = Find("Xvfb");
    if (xvfb.empty()) {
      reason_ = "no DISPLAY and no Xvfb to start one (scripts/install-deps installs xvfb)";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      reason_ = "cannot make a pipe for Xvfb";
      return;
    }
    server_ = fork();
    if (server_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
            "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display's number and a newline once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (server_ < 0 || number.empty()) {
      reason_ = "Xvfb did not start";
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  ~VirtualDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }

  static std::string Find(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
      std::size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      std::string candidate = dirs.substr(start, end - start) + "/" + program;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
    return {};
  }

  pid_t server_ = -1;
  std::string reason_;
};
