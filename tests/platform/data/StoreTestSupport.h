#pragma once
// Helpers of the store tests: a fresh folder per test, whole-file reads and writes, and a child
// process for what must not run in the test process (kills, lowered privileges, file limits).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/data/KeyValueStore.h"

namespace store_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline fs::path WithSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// A forked child running `body`; Wait returns what the body returned (its failed checks), or
// adds how it died. The child leaves with _exit: no test state of the parent is touched.
class Child {
 public:
  explicit Child(const std::function<std::string()>& body) {
    if (pipe(fds_) != 0) return;
    pid_ = fork();
    if (pid_ != 0) {
      close(fds_[1]);
      return;
    }
    close(fds_[0]);
    const std::string out = body();
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fds_[1], out.data() + done, out.size() - done);
      if (n <= 0) _exit(1);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // A child not waited for (a failed assertion returned early) is killed, never waited on blocked.
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Wait();
  }

  std::string Wait() {
    if (pid_ <= 0) return "could not start the child";
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds_[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds_[0]);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      out += " (the child died with status " + std::to_string(status) + ")";
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
  pid_t pid_ = -1;
};

inline std::string InChild(const std::function<std::string()>& body) { return Child(body).Wait(); }

// Collects a child's failed checks as text.
class Checks {
 public:
  void operator()(bool ok, const std::string& what) {
    if (!ok) failed_ += what + "; ";
  }
  std::string Result() const { return failed_; }

 private:
  std::string failed_;
};

class StoreFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("castle_kv_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / eng::KeyValueStore::kFileName; }
  fs::path Moved(const char* companion, int n) const {
    return dir_ / (std::string(eng::KeyValueStore::kFileName) + companion + ".corrupt-" + std::to_string(n));
  }

  fs::path dir_;
};

}  // namespace store_test
