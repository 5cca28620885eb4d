#pragma once
// Cards taken out of the game remotely, and the level after which a card is removed (-1: never).
#include <vector>

#include "platform/services/RemoteRecord.h"

struct CardsConfig {
  static constexpr const char* kRecordName = "CardsConfig";

  std::vector<int> RemovedIds;
  int RemoveCardAfterXLevel = -1;

  static const eng::RecordFields<CardsConfig>& Fields() {
    static const eng::RecordFields<CardsConfig> fields{
        {"RemovedIds", &CardsConfig::RemovedIds},
        {"RemoveCardAfterXLevel", &CardsConfig::RemoveCardAfterXLevel},
    };
    return fields;
  }
};
