#pragma once
// An enemy table: which unit template each kind is cloned from. Read-only once loaded; the
// prepared templates are kept by the level pattern generator, keyed by table and kind.
#include <string>
#include <string_view>
#include <vector>

#include "levels/EnemyType.h"

struct EnemyDefinition {
  ::EnemyType EnemyType = ::EnemyType::Base;
  std::string EnemyTemplate;  // the name of a registered eng::Template
};

struct EnemyDataSO {
  std::string name;  // "EnemyData" or "RevampedEnemyData", for messages
  std::vector<EnemyDefinition> EnemyDefinitions;

  // The first definition whose kind's name, lower-cased, equals `cellName` lower-cased and then
  // trimmed of white space; otherwise logs
  //   Couldnt find enemy definition matching <cellName as given>
  // as an error and returns nullptr.
  const EnemyDefinition* GetEnemyDefinition(std::string_view cellName) const;
  // The same lookup without the error.
  const EnemyDefinition* FindEnemyDefinition(std::string_view cellName) const;
};
