/*
 * Keeps a soldier's upgrade step in the key-value store and turns it into stats, material and
 * scale. Start loads and applies the saved step; an upgrade raises, saves and applies it. Both
 * send the step through ClampedStep first, and Levels reach the soldier through events bound to
 * SetHealth and SetDamage.
 */
#include "battle/SoldierUpgradation.h"

#include <algorithm>
#include <set>
#include <string>

#include "battle/Soldier.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/data/KeyValueStore.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

// Keys already warned about this run: the soldiers of one post share a key, one line is enough.
std::set<std::string, std::less<>>& WarnedKeys() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}
const eng::ResetHook kResetWarned{[] { WarnedKeys().clear(); }};

}  // namespace

int SoldierUpgradation::ClampedStep(int step, bool warn) const {
  int steps = -1;
  // Empty lists set no limit. With 5 Levels, no scales and 3 materials the count is 3, so a step
  // of 4 becomes 2.
  const auto bound = [&steps](size_t n) {
    if (n > 0) steps = steps < 0 ? static_cast<int>(n) : std::min(steps, static_cast<int>(n));
  };
  bound(Levels.size());
  bound(LocalScale.size());
  bound(MaterialsLevelVise.size());
  // Without lists there is no upper end; only negative steps are raised to 0.
  if (steps < 0) return std::max(step, 0);
  const int clamped = std::clamp(step, 0, steps - 1);
  // The insert comes last, so a key is marked only when a warning is really due.
  if (clamped != step && warn && WarnedKeys().insert(PrefsName).second)
    eng::log::Warning(std::string("Soldier upgrade step ")
                          .append(std::to_string(step))
                          .append(" under \"")
                          .append(PrefsName)
                          .append("\" is outside its ")
                          .append(std::to_string(steps))
                          .append(" steps: step ")
                          .append(std::to_string(clamped))
                          .append(" is used"));
  return clamped;
}

void SoldierUpgradation::ApplyStep(int step) {
  // An empty list has no entry for the step, so each list is tested on its own.
  const auto at = static_cast<size_t>(step);
  if (at < Levels.size()) Levels[at].Invoke(*this);
  if (at < MaterialsLevelVise.size() && !MaterialsLevelVise[at].empty())
    if (eng::Renderer* look = MeshRenderer.Get()) look->SetMaterial(MaterialsLevelVise[at]);
  if (at < LocalScale.size()) transform().localScale = LocalScale[at];
}

void SoldierUpgradation::Start() {
  UpgradeIndex = ClampedStep(eng::Store().GetInt(PrefsName, 0), true);
  ApplyStep(UpgradeIndex);
  eng::Store().SetInt(PrefsName + "Unlocked", 1);
}

void SoldierUpgradation::OnLevelUpgrade() {
  UpgradeIndex = ClampedStep(UpgradeIndex + 1, true);
  // The step is stored before the flush, so a killed process never keeps a spent card without
  // its upgrade.
  eng::Store().SetInt(PrefsName, UpgradeIndex);
  eng::Store().Save();
  ApplyStep(UpgradeIndex);
  if (GameManager* flow = GameManager::Instance())
    if (AudioManager* audio = flow->am.Get()) audio->Play("Purchase");
  if (eng::ParticleSystem* effect = UpgradeEffect.Get()) effect->Play();
}

void SoldierUpgradation::SetHealth(int Health) {
  if (Soldier* soldier = _soldier.Get()) soldier->Health = static_cast<float>(Health);
}

void SoldierUpgradation::SetDamage(int DamagePerAttack) {
  if (Soldier* soldier = _soldier.Get()) soldier->Damage = static_cast<float>(DamagePerAttack);
}

int SoldierUpgradation::GenericUpgrade(std::string_view prefsString) {
  int upgraded = 0;
  for (SoldierUpgradation* upgrade : eng::FindObjectsOfType<SoldierUpgradation>()) {
    // Each soldier adds one to its own UpgradeIndex and does not read the store again, so two
    // soldiers at step 1 under one key both store 2, not 3.
    if (!upgrade->enabled() || upgrade->PrefsName != prefsString) continue;
    upgrade->OnLevelUpgrade();
    ++upgraded;
  }
  return upgraded;
}
