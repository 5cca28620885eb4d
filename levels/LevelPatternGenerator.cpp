#include "levels/LevelPatternGenerator.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/AudioManager.h"
#include "core/DamageSource.h"
#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/LevelHooks.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "core/UsefulExtensions.h"
#include "levels/EnemiesConfiguration.h"
#include "levels/EnemyController.h"
#include "levels/LevelBalanceController.h"
#include "levels/WaveBalloon.h"
#include "levels/WaveTarget.h"
#include "platform/base/Log.h"
#include "platform/debug/Editor.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace {
const char kWinKey = 0;
const char kMenuKey = 0;

// From this table on, the wave-level mode plays only tables of at least this many waves once
// its levels have gone round the list.
constexpr int kLongTableWaves = 15;

// The battle a release was asked for: the flow controller then, if any.
eng::ObjectRef BattleNow() {
  GameManager* battle = GameManager::Instance();
  return battle ? battle->Ref() : eng::ObjectRef{};
}

// A release asked for by a battle that has gone since belongs to no level any more.
bool BattleGone(const eng::ObjectRef& battle) { return battle.slot != 0 && !battle.Alive(); }
}  // namespace

void LevelPatternGenerator::Awake() {
  if (Instance() != this) {
    eng::Destroy(gameObject());
    return;
  }
  LevelHooks::InitialiseGenerator = [] {
    if (LevelPatternGenerator* generator = Instance()) generator->Initialise();
  };
  LevelHooks::StartNextWave = [] {
    if (LevelPatternGenerator* generator = Instance()) generator->StartNextWave();
  };
  LevelHooks::ClearWave = [] {
    if (LevelPatternGenerator* generator = Instance()) generator->ClearWave();
  };
  LevelHooks::CurrentWave = []() -> std::optional<int> {
    if (LevelPatternGenerator* generator = Instance()) return generator->currentWave;
    return std::nullopt;
  };
  // Tester tools: the driver presses them as "Waves/NextWave" and so on.
  eng::editor::AddButton(
      "NextWave", [this] { StartNextWave(); }, "Waves", this);
  eng::editor::AddButton(
      "ClearWave", [this] { ClearWave(); }, "Waves", this);
  eng::editor::AddButton(
      "LoadLevel", [this] { StartLoadingNextLevel(); }, "Waves", this);
  eng::editor::AddButton(
      "DestroyUnits", [this] { DestroyAllUnits(); }, "Waves", this);
}

void LevelPatternGenerator::OnDestroySpecific() {
  GameEvents::OnGameWin.Unsubscribe(this, &kWinKey);
  UIEvents::OnMainMenuShow.Unsubscribe(this, &kMenuKey);
}

// ---- which table a level plays --------------------------------------------------------------

bool LevelPatternGenerator::IsOnBoarding() {
  // The onboarding manager comes with the battle content, which may load after the first wave
  // is prepared; the mode and the level say the same earlier.
  return RemoteConfigLoader::IsWaveLevelMode() && DataManager::CurrentLevel() == -1;
}

LevelPatternGenerator::Table LevelPatternGenerator::_currentWaveInfo() const {
  if (IsOnBoarding()) {
    const Table& tutorial = RemoteConfigLoader::IsWaveLevelMode() ? _skardenTutorialWave : _tutorialWave;
    if (tutorial) return tutorial;
  }
  if (_DebugWave) return _DebugWave;
  const int count = static_cast<int>(_WaveDefinitions.size());
  if (count == 0) return nullptr;
  const int level = DataManager::CurrentLevel();
  if (LevelBalanceController* balance = LevelBalanceController::Instance()) {
    const int number = level == INT32_MAX ? level : level + 1;
    int replacement = number;
    if (balance->ShouldReplace(number, replacement)) {
      // Replacements index the whole list, whatever the wave-level mode prunes below.
      if (replacement >= 1) return _WaveDefinitions[static_cast<std::size_t>((replacement - 1) % count)];
      if (warnedReplacement_ != number) {
        warnedReplacement_ = number;
        eng::log::Warning("Level " + std::to_string(number) + " is to be replaced by level " +
                          std::to_string(replacement) + ", which is below 1; the level plays its own table");
      }
    }
  }
  // Once the wave-level mode has gone round the list, the short tables at its front are left
  // out; the last table always stays. Worked out from the list, not by removing tables.
  int first = 0;
  if (RemoteConfigLoader::IsWaveLevelMode() && level >= count) {
    while (first < count - 1 &&
           _WaveDefinitions[static_cast<std::size_t>(first)]->TotalWaves() < kLongTableWaves)
      ++first;
  }
  const int kept = count - first;
  if (level < 0) return _WaveDefinitions[static_cast<std::size_t>(first)];  // -1 and 0 both play the first
  return _WaveDefinitions[static_cast<std::size_t>(first) + static_cast<std::size_t>(level % kept)];
}

int LevelPatternGenerator::TotalWaves() const {
  const Table table = _currentWaveInfo();
  return table ? table->TotalWaves() : 0;
}

bool LevelPatternGenerator::TimedWave() const {
  const Table table = _currentWaveInfo();
  return table && table->TimedWaves;
}

bool LevelPatternGenerator::HasRemainingWaves() const { return currentWave < TotalWaves(); }

glm::vec3 LevelPatternGenerator::GridPosition(const CellDefinition& cell) const {
  const int centre = MaxWidth / 2;
  return {StartPosition.x + XSpacing * static_cast<float>(cell.X - centre), StartPosition.y,
          StartPosition.z - YSpacing * static_cast<float>(cell.Y)};
}

// ---- start-up and levels --------------------------------------------------------------------

void LevelPatternGenerator::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  StartCoroutine(InitialiseSequence());
}

eng::Sequence LevelPatternGenerator::InitialiseSequence() {
  if (RemoteConfigLoader::IsWaveLevelMode()) {
    _WaveDefinitions = _SkardenWaveDefinitions;
    StartPosition = SkardenStartPosition;
  }
  eng::GameObject* root = gameObject();
  while (root->parent()) root = root->parent();
  eng::DontDestroyOnLoad(root);
  GameEvents::OnGameWin.Subscribe(
      this, [this] { DestroyAllUnits(); }, &kWinKey);
  if (RemoteConfigLoader::EnemyVisualsRevamp.IsEnabled && RevampedEnemyData) EnemyData = RevampedEnemyData;
  UIEvents::OnMainMenuShow.Subscribe(
      this, [this] { StartLoadingNextLevel(); }, &kMenuKey);
  if (RemoteConfigLoader::IsWaveLevelMode() && DataManager::CurrentLevel() != -1) co_return;
  const std::uint64_t loads = loadsStarted_;
  ScheduleLoad();
  co_await UsefulExtensions::WaitSeconds(2.0f);
  // The main menu may have started the level meanwhile: preparing it again would only throw
  // that wave away.
  if (loads != loadsStarted_) co_return;
  StartLoadingNextLevel();
}

void LevelPatternGenerator::StartLoadingNextLevel() {
  DestroyAllUnits();
  ++loadsStarted_;
  currentWave = 0;
  ScheduleLoad();
  StartCoroutine(LoadLevelSequence(generation_));
}

eng::Sequence LevelPatternGenerator::LoadLevelSequence(std::uint64_t generation) {
  co_await UsefulExtensions::WaitSeconds(0.5f);
  if (generation != generation_) co_return;  // a later load (or reset) took over
  loadScheduled_ = false;
  InstatiateNextWave();
}

// ---- preparing ------------------------------------------------------------------------------

void LevelPatternGenerator::InstatiateNextWave() { StartCoroutine(PrepareSequence(generation_)); }

bool LevelPatternGenerator::Preparing() const {
  return std::any_of(_spawnedWaves.begin(), _spawnedWaves.end(), [](const auto& w) { return !w.complete; });
}

eng::Sequence LevelPatternGenerator::PrepareSequence(std::uint64_t generation) {
  const Table table = _currentWaveInfo();
  if (!table || table->TotalWaves() == 0 || !EnemyData) {
    eng::log::Warning("LevelPatternGenerator: no wave table or enemy table for level " +
                      std::to_string(DataManager::CurrentLevel()) + "; nothing is prepared");
    co_return;
  }
  const std::shared_ptr<const EnemyDataSO> enemies = EnemyData;
  _spawnedWaves.emplace_back();
  PreparedWave& wave = _spawnedWaves.back();
  const WaveDefinition& definition =
      table->_waveDefinitions[static_cast<std::size_t>(currentWave % table->TotalWaves())];
  for (const CellDefinition& cell : definition._CellDefinitions) {
    const EnemyDefinition* kind = enemies->GetEnemyDefinition(cell.Name);
    if (!kind) continue;
    if (!Template(*enemies, *kind)) continue;
    const auto cached = std::find_if(templates_.begin(), templates_.end(), [&](const CachedTemplate& c) {
      return c.table == enemies.get() && c.type == kind->EnemyType;
    });
    glm::vec3 position = GridPosition(cell);
    if (kind->EnemyType == EnemyType::Baloon) position.y += 5.0f;
    wave.units.emplace_back(MakeUnit(*cached, position));
    if (!ForceFinish) {
      co_await eng::WaitFrames{3};
      // A level reset destroyed this wave's units and dropped the wave.
      if (generation != generation_) co_return;
    }
  }
  wave.complete = true;
}

eng::GameObject* LevelPatternGenerator::MakeUnit(const CachedTemplate& kind, const glm::vec3& position) {
  eng::GameObject* templ = kind.object.Get();
  eng::GameObject* holder = templ->parent();
  // Built under the inactive holder and kept inactive, so no unit hook runs before its release.
  holder->SetActive(false);
  eng::GameObject* unit = nullptr;
  if (const eng::Template* t = eng::Templates::Find(kind.templateName)) {
    unit = eng::Instantiate(*t, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), holder);
  } else {
    unit = eng::CreateGameObject(kind.templateName, holder);
  }
  unit->SetActive(false);
  holder->SetActive(true);
  unit->SetParent(gameObject(), false);
  unit->transform().localScale = templ->transform().localScale;
  unit->transform().SetPosition(position);
  unit->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return unit;
}

eng::GameObject* LevelPatternGenerator::InstantiateHolder(const std::string& templateName,
                                                          eng::GameObject* holder) {
  holder->SetParent(gameObject(), false);
  holder->SetActive(false);  // the template's hooks never run
  eng::GameObject* clone = nullptr;
  if (const eng::Template* t = eng::Templates::Find(templateName)) {
    clone = eng::Instantiate(*t, holder);
  } else {
    eng::log::Error("No unit template named \"" + templateName + "\"; its units are empty objects");
    clone = eng::CreateGameObject(templateName, holder);
  }
  clone->SetActive(false);
  holder->SetActive(true);
  return clone;
}

eng::GameObject* LevelPatternGenerator::Template(const EnemyDataSO& table,
                                                 const EnemyDefinition& definition) {
  if (!gameObject() || !Alive()) return nullptr;
  auto cached = std::find_if(templates_.begin(), templates_.end(), [&](const CachedTemplate& c) {
    return c.table == &table && c.type == definition.EnemyType;
  });
  if (cached != templates_.end() && cached->object) return cached->object.Get();
  const std::string kindName(EnemyTypeName(definition.EnemyType));
  eng::GameObject* holder = eng::CreateGameObject(kindName + "_Holder");
  eng::GameObject* clone = InstantiateHolder(definition.EnemyTemplate, holder);
  const EnemiesConfiguration* configuration = EnemiesConfiguration::Instance();
  if (const EnemyConfig* stats = configuration ? configuration->FetchValue(definition.EnemyType) : nullptr) {
    clone->transform().localScale = glm::vec3(stats->ScaleModifier);
  } else if (cached == templates_.end()) {  // once per kind and table
    eng::log::Warning("No stats for enemy kind " + kindName + "; its template keeps its authored scale");
  }
  if (cached == templates_.end()) {
    templates_.push_back({&table, definition.EnemyType, clone, definition.EnemyTemplate});
  } else {
    cached->object = clone;
    cached->templateName = definition.EnemyTemplate;
  }
  return clone;
}

// ---- releasing ------------------------------------------------------------------------------

void LevelPatternGenerator::StartNextWave() { StartCoroutine(ReleaseSequence(BattleNow())); }

bool LevelPatternGenerator::IsBoss(int releasedBefore) {
  if (!RemoteConfigLoader::IsWaveLevelMode()) return false;
  const int rate = RemoteConfigLoader::UpgradebaleCards.MysteryPrizeRate;
  if (rate == 0) return false;  // no cadence; the remainder is undefined
  return releasedBefore % rate == 4;
}

eng::Sequence LevelPatternGenerator::ReleaseSequence(eng::ObjectRef battle) {
  // A wave is called out as it is released (or as soon as it is asked for, when it is still being
  // prepared); a release with nothing coming is silent.
  if (!_spawnedWaves.empty() || LoadPending() || Preparing()) {
    if (GameManager* manager = GameManager::Instance(); manager && manager->am) manager->am->Play("NewArmy");
  }
  ++waitingReleases_;
  SyncForceFinish();
  co_await eng::WaitFrames{2};
  // Only a complete wave is released: one still being prepared (ForceFinish hurries it) or
  // about to be, at the start of a level, is waited for.
  co_await eng::WaitUntil{[this, &battle] {
    if (BattleGone(battle)) return true;
    if (!_spawnedWaves.empty()) return _spawnedWaves.front().complete;
    return !LoadPending() && !Preparing();
  }};
  --waitingReleases_;
  SyncForceFinish();
  if (BattleGone(battle)) co_return;
  if (_spawnedWaves.empty()) {
    eng::log::Warning("LevelPatternGenerator: no wave is prepared; nothing is released");
    co_return;
  }
  _currentWave = std::move(_spawnedWaves.front().units);
  _spawnedWaves.pop_front();
  std::erase_if(_currentWave, [](const auto& unit) { return !unit; });
  for (const auto& unit : _currentWave) unit->SetActive(true);
  released_.insert(released_.end(), _currentWave.begin(), _currentWave.end());
  if (GameManager* manager = GameManager::Instance()) manager->ArmyGroup = _currentWave;
  GameEvents::ShowInGameMessage(IsBoss(currentWave) ? "BOSS!" : "敌人来了  ");
  ++currentWave;
  if (HasRemainingWaves()) {
    if (const Table table = _currentWaveInfo(); table && table->TimedWaves)
      StartCoroutine(AutoStartWave(table->WaveTimer, generation_, BattleNow()));
    InstatiateNextWave();
  }
  // Counted once the generator's state is the new wave's: a wave cleared at once (one without
  // units) already sees whether waves remain.
  if (EnemyController* progress = EnemyController::Instance()) progress->WaveCreated();
}

eng::Sequence LevelPatternGenerator::AutoStartWave(float timer, std::uint64_t generation,
                                                   eng::ObjectRef battle) {
  co_await UsefulExtensions::WaitSeconds(timer);
  // A level reset, or a new battle, since the timer started: it belonged to the old level.
  if (generation != generation_ || BattleGone(battle)) co_return;
  StartNextWave();
}

// ---- clearing -------------------------------------------------------------------------------

void LevelPatternGenerator::ClearWave() { StartCoroutine(ClearWaveSequence()); }

eng::Sequence LevelPatternGenerator::ClearWaveSequence() {
  // A copy: the released wave may change (a release, a reset) while this waits.
  const Units wave = _currentWave;
  for (const auto& handle : wave) {
    eng::GameObject* unit = handle.Get();
    if (!unit) continue;
    if (WaveTarget* target = unit->GetComponent<WaveTarget>()) {
      {
        const DamageSource::Scope source("ClearWave");
        target->Hit(999999.0f, true);
      }
      co_await eng::WaitFrames{1};
    } else if (WaveBalloon* balloon = unit->GetComponent<WaveBalloon>()) {
      const DamageSource::Scope source("ClearWave");
      balloon->DeductHealth(99999.0f);
    }
  }
}

void LevelPatternGenerator::ClearAfter(float posZ) {
  const DamageSource::Scope source("ClearWave");
  const Units wave = _currentWave;
  for (const auto& handle : wave) {
    eng::GameObject* unit = handle.Get();
    if (!unit || !(unit->transform().position().z > posZ)) continue;
    if (WaveTarget* target = unit->GetComponent<WaveTarget>()) {
      target->Hit(999999.0f, true);
    } else if (WaveBalloon* balloon = unit->GetComponent<WaveBalloon>()) {
      balloon->DeductHealth(99999.0f);
    }
  }
}

void LevelPatternGenerator::DestroyAllUnits() {
  ++generation_;
  for (PreparedWave& wave : _spawnedWaves)
    for (const auto& unit : wave.units)
      if (eng::GameObject* go = unit.Get()) eng::Destroy(go);
  _spawnedWaves.clear();
  for (const auto& unit : _currentWave)
    if (eng::GameObject* go = unit.Get()) eng::Destroy(go);
  _currentWave.clear();
  for (const auto& unit : released_)
    if (eng::GameObject* go = unit.Get()) eng::Destroy(go);
  released_.clear();
}

int LevelPatternGenerator::ReleasedUnitsAlive() const {
  return static_cast<int>(
      std::count_if(released_.begin(), released_.end(), [](const auto& u) { return !!u; }));
}
