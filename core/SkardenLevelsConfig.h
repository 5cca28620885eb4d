#pragma once
// The wave-level mode: its switch, how often its pop-up comes, and where full-screen ads show.
#include "platform/services/RemoteRecord.h"

struct SkardenLevelsConfig {
  static constexpr const char* kRecordName = "SkardenLevelsConfig";

  bool IsEnabled = false;
  int PopUpRate = 2;
  bool DynamicSpeed = true;
  bool FSOnMystery = true;
  bool FSOnBooster = true;

  static const eng::RecordFields<SkardenLevelsConfig>& Fields() {
    static const eng::RecordFields<SkardenLevelsConfig> fields{
        {"IsEnabled", &SkardenLevelsConfig::IsEnabled},
        {"PopUpRate", &SkardenLevelsConfig::PopUpRate},
        {"DynamicSpeed", &SkardenLevelsConfig::DynamicSpeed},
        {"FSOnMystery", &SkardenLevelsConfig::FSOnMystery},
        {"FSOnBooster", &SkardenLevelsConfig::FSOnBooster},
    };
    return fields;
  }
};
