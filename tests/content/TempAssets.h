#pragma once
// A fixture for the content checker's tests: a clean world with the game's content registered,
// and a scratch assets folder of its own, removed after the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Scenes.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

class TempAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
    content::RegisterAll();
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("castle-assets-" + std::to_string(rd()));
  }
  void TearDown() override {
    eng::Engine::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Empties the assets folder for the next set of files.
  void FreshAssets() { std::filesystem::remove_all(dir_); }
  // Writes `json` to `file` under the assets folder, making its folder.
  void Write(const std::filesystem::path& file, const nlohmann::json& json) {
    std::filesystem::create_directories((dir_ / file).parent_path());
    std::ofstream(dir_ / file) << json.dump(1);
  }

  std::filesystem::path dir_;
};

// Problems one to a line, for a failure message.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}
