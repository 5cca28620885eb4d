#pragma once
// The level map: the names of its areas, and how many levels make a zone.
#include <string>
#include <vector>

#include "platform/services/RemoteRecord.h"

struct LevelMapConfig {
  static constexpr const char* kRecordName = "LevelMapConfig";

  // The delivered name keeps its leading underscore.
  std::vector<std::string> _areaNames{"草地     "};
  int LevelsPerZone = 10;

  static const eng::RecordFields<LevelMapConfig>& Fields() {
    static const eng::RecordFields<LevelMapConfig> fields{
        {"_areaNames", &LevelMapConfig::_areaNames},
        {"LevelsPerZone", &LevelMapConfig::LevelsPerZone},
    };
    return fields;
  }
};
