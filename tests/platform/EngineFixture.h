#pragma once
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

// Every engine test starts from, and leaves, a clean world.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsoleEnabled(false);
    eng::Engine::Reset();
  }
  void TearDown() override { eng::Engine::Reset(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Frame();
  }
};
