#pragma once
// Remote record for one level number (CurrentLevel + 1): a health multiplier (0 means none) and
// optionally another level's wave table to play.
#include "platform/services/RemoteRecord.h"

struct LevelNerfConfig {
  static constexpr const char* kRecordName = "LevelNerfConfig";

  int Level = 0;
  bool Replace = false;
  int ReplacementLevel = 0;
  float DifficultyMultiplier = 0.0f;

  static const eng::RecordFields<LevelNerfConfig>& Fields() {
    static const eng::RecordFields<LevelNerfConfig> fields{
        {"Level", &LevelNerfConfig::Level},
        {"Replace", &LevelNerfConfig::Replace},
        {"ReplacementLevel", &LevelNerfConfig::ReplacementLevel},
        {"DifficultyMultiplier", &LevelNerfConfig::DifficultyMultiplier},
    };
    return fields;
  }
};
