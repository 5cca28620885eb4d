#pragma once
// Runs the game's headless driver as a child process on a script and reads back its trace.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct Outcome {
  int exitCode = -1;
  std::string trace;  // the raw JSON Lines
  std::string stderrText;
  std::vector<nlohmann::ordered_json> records;

  // Records of one kind, in order.
  std::vector<nlohmann::ordered_json> Of(const std::string& kind) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& r : records)
      if (r.value("k", "") == kind) out.push_back(r);
    return out;
  }
};

class Driver {
 public:
  Driver() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("castle-scenario-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  ~Driver() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  std::filesystem::path SaveDir(const std::string& name = "save") const { return dir_ / name; }

  // A file in the run's folder (a remote records file, say); returns its path.
  std::string WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }

  // Runs `castle --headless` with the script and extra arguments; the save folder is
  // SaveDir(save) unless the arguments name one.
  Outcome Play(const std::string& script, const std::string& extraArgs = "",
               const std::string& save = "save") {
    const auto scriptPath = dir_ / ("script" + std::to_string(runs_) + ".txt");
    const auto tracePath = dir_ / ("trace" + std::to_string(runs_) + ".jsonl");
    std::ofstream(scriptPath, std::ios::binary) << script;
    Outcome run = Run("--headless --save '" + SaveDir(save).string() + "' --script '" + scriptPath.string() +
                      "' --trace '" + tracePath.string() + "' " + extraArgs);
    run.trace = Slurp(tracePath);
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) run.records.push_back(nlohmann::ordered_json::parse(line));
    return run;
  }

  // Runs `castle` with exactly these arguments (shell words; a redirection of the standard
  // output may end them) and keeps its exit status and standard error.
  Outcome Run(const std::string& args) {
    const auto errPath = dir_ / ("stderr" + std::to_string(runs_) + ".txt");
    ++runs_;
    const std::string cmd = std::string("'") + CASTLE_BINARY + "' " + args + " 2> '" + errPath.string() + "'";
    Outcome run;
    const int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stderrText = Slurp(errPath);
    return run;
  }

 private:
  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::filesystem::path dir_;
  int runs_ = 0;
};
