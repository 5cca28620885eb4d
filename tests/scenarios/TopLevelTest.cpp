/*
 * Checks what a guarded run leaves behind, namely its exit status, the number of quit
 * notifications and the saved values, for a body that throws, one that quits and then throws, and
 * one that returns. Each test gets its own save folder on disk, and saved values are read back by
 * closing and reopening that folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "app/TopLevel.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"

namespace {

// The quit listeners outlive resets, so one listener, installed once, counts the notifications.
int g_quits = 0;

class TopLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The initializer of a static local runs once per process, so later tests skip the
    // registration; a second listener would count each quit twice.
    static const bool installed = [] {
      eng::Engine::OnQuit([] { ++g_quits; });
      return true;
    }();
    (void)installed;
    eng::Engine::Reset();
    // Zeroed after the reset, so nothing raised during the reset can be counted.
    g_quits = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("castle-toplevel-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(eng::Store().Open(dir_));
  }
  void TearDown() override {
    eng::Store().Close();
    eng::Engine::Reset();
    std::filesystem::remove_all(dir_);
  }
  // The value as a fresh open of the save folder reads it.
  int Saved(const char* key) {
    eng::Store().Close();
    EXPECT_TRUE(eng::Store().Open(dir_));
    // The default of -1 keeps a lost key apart from the saved 40 or 7.
    return eng::Store().GetInt(key, -1);
  }
  std::filesystem::path dir_;
};

TEST_F(TopLevelTest, WhatEscapesIsLoggedQuitsKeepsTheSaveAndFails) {
  eng::log::Capture log;
  const int status = app::GuardTopLevel("Headless run", []() -> int {
    eng::Store().SetInt("Coins", 40);
    throw std::runtime_error("boom");
  });
  EXPECT_EQ(status, app::kExitFailed);
  EXPECT_TRUE(log.Contains(eng::log::Level::Error, "Headless run failed: boom"));
  EXPECT_EQ(g_quits, 1);
  EXPECT_EQ(Saved("Coins"), 40);
}

TEST_F(TopLevelTest, AFailureAfterTheQuitStillFlushesAndDoesNotQuitTwice) {
  const int status = app::GuardTopLevel("Headless run", []() -> int {
    eng::Engine::Quit();
    eng::Store().SetInt("Coins", 7);
    throw 42;  // not even a std::exception
  });
  EXPECT_EQ(status, app::kExitFailed);
  EXPECT_EQ(g_quits, 1);
  EXPECT_EQ(Saved("Coins"), 7);
}

TEST_F(TopLevelTest, ARunThatReturnsKeepsItsStatusAndIsNotQuit) {
  EXPECT_EQ(app::GuardTopLevel("Headless run", [] { return 3; }), 3);
  EXPECT_EQ(g_quits, 0);
}

}  // namespace
