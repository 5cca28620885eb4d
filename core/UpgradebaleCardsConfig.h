#pragma once
// The upgradable-cards mode: its switch, and every how many levels a mystery prize comes.
#include "platform/services/RemoteRecord.h"

struct UpgradebaleCardsConfig {
  static constexpr const char* kRecordName = "UpgradebaleCardsConfig";

  bool IsEnabled = false;
  int MysteryPrizeRate = 5;

  static const eng::RecordFields<UpgradebaleCardsConfig>& Fields() {
    static const eng::RecordFields<UpgradebaleCardsConfig> fields{
        {"IsEnabled", &UpgradebaleCardsConfig::IsEnabled},
        {"MysteryPrizeRate", &UpgradebaleCardsConfig::MysteryPrizeRate},
    };
    return fields;
  }
};
