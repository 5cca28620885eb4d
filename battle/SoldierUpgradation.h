#pragma once
// A soldier whose stats and looks follow a saved upgrade step: the step lives under PrefsName
// (default 0) and upgrade cards raise it. Step i invokes Levels[i] (content binds it to SetHealth
// and SetDamage with the step's values), gives MeshRenderer MaterialsLevelVise[i] (an empty entry
// keeps the material) and sets the local scale to LocalScale[i]. A stored step outside the lists
// uses the first or last step, with one warning naming the key.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/UiEvent.h"

class Soldier;

class SoldierUpgradation : public eng::Component {
 public:
  std::string PrefsName;  // content: the saved key of the step
  int UpgradeIndex = 0;
  std::vector<eng::ui::UiEvent<>> Levels;  // one per step
  std::vector<glm::vec3> LocalScale;       // per step
  eng::Handle<Soldier> _soldier;
  eng::Handle<eng::Renderer> MeshRenderer;
  eng::Handle<eng::ParticleSystem> UpgradeEffect;
  std::vector<std::string> MaterialsLevelVise;  // per step; "" keeps the material

  void Start() override;
  // One step up: the step is stored, then the store flushed, then the step applied with the
  // sound "Purchase" and the effect.
  void OnLevelUpgrade();
  void SetHealth(int Health);
  void SetDamage(int DamagePerAttack);

  // Every active upgradation in the loaded scenes whose PrefsName equals the text levels up;
  // returns how many did (the flow controller's generic upgrade for soldier cards).
  static int GenericUpgrade(std::string_view prefsString);

 private:
  // The step within the lists (the shortest of the three that are not empty).
  int ClampedStep(int step, bool warn) const;
  void ApplyStep(int step);
};
