#pragma once
// The revamped enemy looks. Not fetched from the remote records: the default stands.
#include "platform/services/RemoteRecord.h"

struct EnemyVisualsRevamp {
  static constexpr const char* kRecordName = "EnemyVisualsRevamp";

  bool IsEnabled = true;

  static const eng::RecordFields<EnemyVisualsRevamp>& Fields() {
    static const eng::RecordFields<EnemyVisualsRevamp> fields{{"IsEnabled", &EnemyVisualsRevamp::IsEnabled}};
    return fields;
  }
};
