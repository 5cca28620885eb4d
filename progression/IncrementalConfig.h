#pragma once
// The upgrade shop's remote record: the price and value tables of its three lines. A freshly
// constructed record holds the shipped tables; each price table has one entry fewer than its
// value table (the last value is reached, its price never charged).
#include <cstddef>
#include <vector>

#include "platform/services/RemoteRecord.h"

struct IncrementalConfig {
  static constexpr const char* kRecordName = "IncrementalConfig";

  std::vector<int> CastlePrices = Steps(50, 50, 20);  // 50, 100, ... 1000
  std::vector<int> CastleValues{500,  750,  1000, 1250, 1500, 1750, 2000,  2500,  3000,  3500, 4000,
                                4500, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000};
  std::vector<int> DamagePrices = Steps(100, 100, 20);  // 100, 200, ... 2000
  std::vector<float> DamageValues = Multipliers();      // 1.0, 1.1, ... 3.0
  float BaseDamage = 50.0f;
  std::vector<int> FireRatePrices{20,   60,   200,  400,  600,  800,  1000, 1200,  1400,
                                  1600, 1800, 2000, 2200, 2400, 2600, 2800, 3000,  3500,
                                  4000, 4500, 5000, 6000, 7000, 8000, 9000, 10000, 12500};
  std::vector<float> FireRateValues = ShotIntervals();  // 1/3 s down to 1/30 s

  static const eng::RecordFields<IncrementalConfig>& Fields() {
    static const eng::RecordFields<IncrementalConfig> fields{
        {"CastlePrices", &IncrementalConfig::CastlePrices},
        {"CastleValues", &IncrementalConfig::CastleValues},
        {"DamagePrices", &IncrementalConfig::DamagePrices},
        {"DamageValues", &IncrementalConfig::DamageValues},
        {"BaseDamage", &IncrementalConfig::BaseDamage},
        {"FireRatePrices", &IncrementalConfig::FireRatePrices},
        {"FireRateValues", &IncrementalConfig::FireRateValues},
    };
    return fields;
  }

 private:
  static std::vector<int> Steps(int first, int step, int count) {
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(first + step * i);
    return out;
  }
  // Entry i is (10 + i) / 10 in float: 1.0 to 3.0 in tenths, 21 entries.
  static std::vector<float> Multipliers() {
    std::vector<float> out;
    out.reserve(21);
    for (int i = 0; i <= 20; ++i) out.push_back(static_cast<float>(10 + i) / 10.0f);
    return out;
  }
  // Entry i is 1 / (3 + i) seconds between shots, 28 entries.
  static std::vector<float> ShotIntervals() {
    std::vector<float> out;
    out.reserve(28);
    for (int i = 0; i < 28; ++i) out.push_back(1.0f / static_cast<float>(3 + i));
    return out;
  }
};
