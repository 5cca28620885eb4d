#pragma once
// The enemy stats in use: a built-in list, replaced at start-up by the content list in the
// wave-level mode. Lives across scene loads; a second one destroys its own object at creation.
#include <vector>

#include "levels/EnemyConfig.h"
#include "levels/EnemyType.h"
#include "platform/scene/Component.h"

class EnemiesConfiguration : public eng::Component {
 public:
  // The live configuration, or nullptr.
  static EnemiesConfiguration* Instance();

  // The wave-level mode's list (content).
  std::vector<EnemyConfig> SkardenEnemiesConfig;
  // The list in use; fixed once start-up is done.
  std::vector<EnemyConfig> EnemyConfigs = BuiltInConfigs();

  static std::vector<EnemyConfig> BuiltInConfigs();

  void Awake() override;
  void OnDestroy() override;

  // The first entry whose Name is the kind's name exactly; nullptr when none matches.
  const EnemyConfig* FetchValue(EnemyType type) const;
  // In the wave-level mode the content list replaces the built-in one (an empty one too).
  void OverrideFromRemote();
};
