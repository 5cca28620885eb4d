#include "app/StateRecord.h"

#include <algorithm>
#include <variant>

#include "battle/CastleContoller.h"
#include "battle/DefenceManager.h"
#include "battle/Soldier.h"
#include "cards/CardScriptable.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "levels/LevelPatternGenerator.h"
#include "platform/base/Time.h"
#include "platform/data/KeyValueStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "progression/XPManager.h"
#include "screens/LevelMapVisualController.h"
#include "screens/UICreator.h"
#include "weapons/Gun.h"

namespace app {

eng::trace::Record StateRecord() {
  auto r = eng::trace::Begin("state");
  r["level"] = DataManager::CurrentLevel();
  r["coins"] = DataManager::Coins();
  // The castle's health pool while a battle's castle exists.
  if (const CastleContoller* castle = CastleContoller::Instance()) r["castle"] = castle->castleHealth;
  // The bow turret's shot values while one exists: damage per shot, seconds between shots.
  if (const Gun* gun = Gun::Instance()) {
    auto& turret = r["turret"];
    turret["damage"] = gun->Damage;
    turret["fireRate"] = gun->fireRate;
    turret["GunFirerate"] = gun->GunFirerate;
  }
  // The castle level and the experience towards the next one while the manager exists.
  if (const XPManager* xp = XPManager::Instance()) {
    auto& experience = r["xp"];
    experience["level"] = xp->CurrentLevel();
    experience["amount"] = xp->CurrentXp();
  }
  // The defence cards while a defence manager exists: the pieces placed in this battle, the
  // cards taken (wave-level mode) and the card weapons' factors.
  if (const DefenceManager* defence = DefenceManager::Instance()) {
    auto& d = r["defence"];
    d["placed"] = defence->PlacedIds();
    d["selected"] = nlohmann::ordered_json::array();
    for (const CardScriptable* card : defence->_selectedCards) d["selected"].push_back(card->Id);
    d["damage"] = defence->DamageMultiplier();
    d["speed"] = defence->SpeedMultiplier();
  }
  // The level map view while one exists (hidden during a battle too).
  if (const auto* map = eng::FindObjectOfType<LevelMapVisualController>(true)) {
    auto& m = r["map"];
    m["lastLevelDisplayed"] = map->LastLevelDispalyed;
    m["selectedSlot"] = map->selectedSlot();
  }
  auto& mode = r["mode"];
  mode["revamp"] = RemoteConfigLoader::RevampConfig.IsEnabled;
  mode["waveLevel"] = RemoteConfigLoader::SkardenLevels.IsEnabled;
  mode["upgradableCards"] = RemoteConfigLoader::UpgradebaleCards.IsEnabled;

  auto& scenes = r["scenes"];
  scenes["loaded"] = nlohmann::ordered_json::array();
  for (eng::Scene* s : eng::SceneManager::LoadedScenes())
    if (!s->name().empty()) scenes["loaded"].push_back(s->name());
  eng::Scene* active = eng::SceneManager::GetActiveScene();
  scenes["active"] = active ? nlohmann::ordered_json(active->name()) : nlohmann::ordered_json(nullptr);

  // The screens shown, in drawing order, and the time scale (0 while paused).
  auto& screens = r["screens"];
  screens = nlohmann::ordered_json::array();
  if (const UICreator* creator = UICreator::Instance())
    for (const auto& screen : creator->Screens())
      if (const eng::GameObject* go = screen.Get(); go && go->activeInHierarchy())
        screens.push_back(go->name);
  r["timeScale"] = eng::Time::timeScale();

  auto& flags = r["flags"];
  flags["IsGameStart"] = GameManager::IsGameStart;
  flags["IsGameWin"] = GameManager::IsGameWin;
  flags["IsGameOver"] = GameManager::IsGameOver;

  // Waves released so far of the level's table, and the released units still alive.
  if (const LevelPatternGenerator* generator = LevelPatternGenerator::Instance()) {
    auto& wave = r["wave"];
    wave["current"] = generator->currentWave;
    wave["total"] = generator->TotalWaves();
    r["units"] = generator->ReleasedUnitsAlive();
  }
  // The soldiers alive on the field while a defence manager exists (fielded soldiers only: a card
  // group's hidden ones are not).
  if (DefenceManager::Instance()) {
    const auto soldiers = eng::FindObjectsOfType<Soldier>();
    r["soldiers"] =
        std::count_if(soldiers.begin(), soldiers.end(), [](const Soldier* s) { return s->isAlive; });
  }

  auto& store = r["store"];
  store = nlohmann::ordered_json::object();
  for (const auto& [key, value] : eng::Store().Entries())
    std::visit([&store, &k = key](const auto& v) { store[k] = v; }, value);
  return r;
}

}  // namespace app
