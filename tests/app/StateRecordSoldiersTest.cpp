// The state record's soldiers: the fielded ones still alive, while a defence manager exists.
#include <gtest/gtest.h>

#include "app/StateRecord.h"
#include "battle/DefenceManager.h"
#include "battle/Soldier.h"
#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"

namespace {

// Health is set after the component is added, so callers run a frame before they read the record.
Soldier* Fielded(float health) {
  auto* soldier = eng::CreateGameObject("Soldier")->AddComponent<Soldier>();
  soldier->Health = health;
  return soldier;
}

}  // namespace

TEST(StateRecordSoldiers, CountsTheFieldedSoldiersAlive) {
  eng::log::SetConsoleEnabled(false);
  eng::Engine::Reset();
  eng::Store().OpenInMemory();
  Fielded(50.0f);
  eng::Engine::Frame();
  EXPECT_FALSE(app::StateRecord().contains("soldiers")) << "no defence manager, no field";
  eng::CreateGameObject("DefenceManager")->AddComponent<DefenceManager>();
  Soldier* falling = Fielded(10.0f);
  Fielded(50.0f)->gameObject()->SetActive(false);  // a card group's hidden soldier
  eng::Engine::Frame();
  // Three soldiers exist: the first, the falling one and the hidden one, which is left out. The
  // first counts although it was made before the manager.
  EXPECT_EQ(app::StateRecord()["soldiers"], 2);
  // 25 against a health of 10 kills, and the count drops without a frame in between.
  falling->DeductDamage(25);
  EXPECT_EQ(app::StateRecord()["soldiers"], 1);
  eng::Engine::Reset();
}
