#pragma once
// Remote record: levels whose CurrentLevel is below LevelCutOff get Division as the divisor of
// the enemies' bonus health.
#include "platform/services/RemoteRecord.h"

struct LevelBalanceConfig {
  static constexpr const char* kRecordName = "LevelBalanceConfig";

  int LevelCutOff = 10;
  float Division = 2.0f;

  static const eng::RecordFields<LevelBalanceConfig>& Fields() {
    static const eng::RecordFields<LevelBalanceConfig> fields{
        {"LevelCutOff", &LevelBalanceConfig::LevelCutOff},
        {"Division", &LevelBalanceConfig::Division},
    };
    return fields;
  }
};
