#include "battle/BreakableWalls.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/data/KeyValueStore.h"
#include "platform/device/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace {

const char* const kUpgradeIndexKey = "BWallUpgradeIndex";

// The saved step last warned about, so a row of walls warns once about the same bad value.
int g_warnedIndex = INT_MIN;
eng::ResetHook g_reset{[] { g_warnedIndex = INT_MIN; }};

// How a breaking wall throws its bricks: an explosion 1 m behind it (towards the castle), in newtons
// and metres.
constexpr float kExplosionForce = 100.0f;
constexpr float kExplosionRadius = 10.0f;
constexpr float kExplosionBehind = 1.0f;
// Seconds: the bricks shrink away from 4 s, over 2 s; the wall's object goes after 3 s.
constexpr float kShrinkDelay = 4.0f;
constexpr float kShrinkTime = 2.0f;
constexpr float kRemoveAfter = 3.0f;

}  // namespace

void BreakableWalls::Start() { RefreshUpgradeValue(); }

void BreakableWalls::Update() {
  if (eng::Input::GetKeyDown("x")) DestroyWalls();
}

void BreakableWalls::RefreshUpgradeValue() {
  const int saved = eng::Store().GetInt(kUpgradeIndexKey, 0);
  if (saved == 0) return;  // step 0 is the wall's own content health
  const int last = static_cast<int>(UpgradeHealthValue.size()) - 1;
  const int index = std::clamp(saved, 0, std::max(last, 0));
  if (index != saved && g_warnedIndex != saved) {
    g_warnedIndex = saved;
    eng::log::Warning(std::string("BreakableWalls: saved \"")
                          .append(kUpgradeIndexKey)
                          .append("\" ")
                          .append(std::to_string(saved))
                          .append(" is outside the wall's ")
                          .append(std::to_string(UpgradeHealthValue.size()))
                          .append(" upgrade steps; step ")
                          .append(std::to_string(index))
                          .append(" is used"));
  }
  if (index == 0 || last < 0) return;
  TotalHealth = UpgradeHealthValue[static_cast<std::size_t>(index)];
}

void BreakableWalls::DeductDamage(float Damage) {
  if (TotalHealth > 0.0f) TotalHealth -= Damage;
  if (TotalHealth <= 0.0f) DestroyWalls();
}

void BreakableWalls::DestroyWalls() {
  if (!IsDestroyed) {
    IsDestroyed = true;
    if (eng::Collider* own = gameObject()->GetComponent<eng::Collider>()) own->SetEnabled(false);
    const glm::vec3 blast = transform().position() - glm::vec3(0.0f, 0.0f, kExplosionBehind);
    for (const eng::Handle<eng::Rigidbody>& handle : Walls) {
      eng::Rigidbody* brick = handle.Get();
      if (!brick) continue;
      brick->isKinematic = false;
      eng::Tweens::Scale(brick->gameObject()->transform(), 0.0f, kShrinkTime).SetDelay(kShrinkDelay);
      brick->AddExplosionForce(kExplosionForce, blast, kExplosionRadius);
    }
    // Later calls would only ask for the same removal again; the first one stands.
    eng::Destroy(gameObject(), kRemoveAfter);
  }
}

void BreakableWalls::UpgradeWalls() {
  // The steps end with the table: a step beyond it would have no health to give.
  const int last = std::max(static_cast<int>(UpgradeHealthValue.size()) - 1, 0);
  const int saved = std::clamp(eng::Store().GetInt(kUpgradeIndexKey, 0), 0, last);
  if (saved >= last) {
    eng::log::Warning(std::string("BreakableWalls: \"")
                          .append(kUpgradeIndexKey)
                          .append("\" is at the last upgrade step ")
                          .append(std::to_string(last)));
    return;
  }
  eng::Store().SetInt(kUpgradeIndexKey, saved + 1);
  eng::Store().Save();
}
