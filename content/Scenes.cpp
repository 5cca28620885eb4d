#include "content/Scenes.h"

#include <memory>

#include "content/Battlefield.h"
#include "content/Castle.h"
#include "content/Defence.h"
#include "content/Enemies.h"
#include "content/Hud.h"
#include "content/LevelMap.h"
#include "content/Levels.h"
#include "content/Screens.h"
#include "content/SoldierTemplates.h"
#include "content/Turret.h"

#include "cards/CardContent.h"
#include "cards/DeckManager.h"
#include "chests/ChestsContent.h"
#include "chests/ChestsManager.h"
#include "core/GameManager.h"
#include "core/InGameEditor.h"
#include "core/Loading.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIManager.h"
#include "debug/CheatManager.h"
#include "levels/EnemyController.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/Pallimor.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progression/ProgressionContent.h"
#include "progression/UpgradeShop.h"
#include "progression/XPManager.h"

namespace content {
namespace {

using eng::GameObject;

// The loading overlay: a full-screen image on the topmost canvas, faded by its group.
void BuildLoading() {
  GameObject* root = eng::CreateGameObject("Loading");
  root->AddComponent<eng::ui::RectTransform>()->Stretch();
  root->AddComponent<eng::ui::Canvas>()->sortingOrder = 1000;
  auto* group = root->AddComponent<eng::ui::CanvasGroup>();
  group->alpha = 0.0f;
  group->interactable = false;
  group->blocksRaycasts = false;
  GameObject* backdrop = eng::CreateGameObject("Backdrop", root);
  backdrop->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* image = backdrop->AddComponent<eng::ui::Image>();
  image->sprite = "LoadingBackdrop";
  image->color = {0.08f, 0.1f, 0.16f, 1.0f};
  auto* loading = root->AddComponent<Loading>();
  loading->time = 1.0f;
  loading->_group = group;
  BuildLoadingBar(*root, group);
}

void BuildStartup(eng::Scene&) {
  eng::Pallimor::Install();
  InGameEditor::RegisterEntries();
  BuildLoading();
  eng::CreateGameObject("RemoteConfigLoader")->AddComponent<RemoteConfigLoader>();
  // The deck lives for the run; it loads the saved deck from the card content as it wakes.
  auto* deck = eng::CreateGameObject("DeckManager")->AddComponent<DeckManager>();
  deck->Config = std::make_shared<DeckGlobalConfig>(cards::LoadCards());
  // The chests live for the run too, woken after the deck (whose Awake fills the cards' collect
  // hook). Their item pool names cards by ID, resolved through the deck's look-ups, so those are
  // built here first; the deck's own Load builds them again from the same cards.
  deck->Config->Load();
  auto* chestsManager = eng::CreateGameObject("ChestsManager")->AddComponent<ChestsManager>();
  chestsManager->Config =
      std::make_shared<ChestsGlobalConfig>(chests::LoadChests(cards::ItemLookupFor(*deck->Config)));
  // Experience and the upgrade shop live for the run: the castle level is there before any
  // castle model asks for it, and the shop's tables before the remote loader overrides them.
  const progression::ProgressionContent progress = progression::LoadProgression();
  auto* xp = eng::CreateGameObject("XPManager")->AddComponent<XPManager>();
  xp->Config = progress.XP;
  progress.Shop.ApplyTo(*eng::CreateGameObject("UpgradeShop")->AddComponent<UpgradeShop>());
  eng::CreateGameObject("CheatManager")->AddComponent<CheatManager>();
  BuildUICreator();
  BuildLevels();
}

void BuildGamePlay(eng::Scene&) {
  GameObject* flow = eng::CreateGameObject("GameManager");
  auto* manager = flow->AddComponent<GameManager>();
  manager->Theme = 1;
  manager->ShouldShowTextOnLevelStart = false;
  // The wave progress; the default levels are all generated, so nothing is counted in advance.
  flow->AddComponent<EnemyController>()->Additional = 0;
  BuildHud(*flow);
  BuildBattlefield();
  BuildCastle();
  BuildTurret(*flow);
  BuildDefence();
}

void BuildGameVisuals(eng::Scene&) {
  BuildBattleScenery();
  BuildCastleVisuals();
}

}  // namespace

void RegisterAll() {
  eng::SceneManager::Register(kStartupScene, BuildStartup);
  eng::SceneManager::Register("LevelMap", BuildLevelMap);
  eng::SceneManager::Register("GamePlay", BuildGamePlay);
  eng::SceneManager::Register("GameVisuals", BuildGameVisuals);
  RegisterEnemyTemplates();
  RegisterDefenceTemplates();
  RegisterSoldierTemplates();
}

}  // namespace content
