/*
 * Waits for a battle with a wave out, then swaps that wave for a grid of sword units in a single
 * frame. Until then AfterFrame changes nothing and tries again on the next call; afterwards it
 * only counts frames, which measuring() reads.
 */
#include "app/Crowd.h"

#include <glm/gtc/quaternion.hpp>

#include "battle/CastleContoller.h"
#include "core/GameManager.h"
#include "levels/LevelPatternGenerator.h"
#include "levels/WaveTarget.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "weapons/Gun.h"

namespace app {
namespace {

constexpr int kColumns = 40;
constexpr float kSpacing = 1.1f;  // metres between neighbours

}  // namespace

void Crowd::AfterFrame() {
  if (released_) {
    ++framesSince_;
    return;
  }
  LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  Gun* gun = Gun::Instance();
  if (!GameManager::IsGameStart || !generator || !gun || generator->currentWave == 0) return;
  // The template is looked up before anything is destroyed, so a missing one leaves the wave
  // standing.
  const eng::Template* sword = eng::Templates::Find("Enemy_Sword");
  if (!sword) return;
  generator->DestroyAllUnits();
  for (int i = 0; i < count_; ++i) {
    // Columns are centred on x = 0: column 0 stands at 1.1 * -19.5 = -21.45, column 39 at +21.45.
    const float x = kSpacing * (static_cast<float>(i % kColumns) - 0.5f * (kColumns - 1));
    const float z = -5.0f - kSpacing * static_cast<float>(i / kColumns);
    eng::GameObject* unit = eng::Instantiate(*sword, glm::vec3(x, 0.0f, z), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             generator->gameObject());
    unit->SetActive(true);
  }
  gun->Damage = 0.0f;
  if (CastleContoller* castle = CastleContoller::Instance()) castle->castleHealth = 1'000'000'000;
  released_ = true;
}

// Counts living WaveTarget objects in the whole world, whoever created them.
int Crowd::alive() const {
  int walking = 0;
  for (const WaveTarget* unit : eng::FindObjectsOfType<WaveTarget>()) walking += unit->IsAlive;
  return walking;
}

}  // namespace app
