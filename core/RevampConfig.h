#pragma once
// Remote switch of the revamped game (level map, new shop); GetReleaseConfig decides the final
// value from the other switches.
#include "platform/services/RemoteRecord.h"

struct RevampConfig {
  static constexpr const char* kRecordName = "RevampConfig";

  bool IsEnabled = true;

  static const eng::RecordFields<RevampConfig>& Fields() {
    static const eng::RecordFields<RevampConfig> fields{{"IsEnabled", &RevampConfig::IsEnabled}};
    return fields;
  }
};
