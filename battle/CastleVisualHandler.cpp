#include "battle/CastleVisualHandler.h"

#include <algorithm>

#include "core/BattleHooks.h"
#include "core/CardEvents.h"
#include "platform/base/Log.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace {
// Seconds of a level-up: the show starts after kShowDelay; the model grows from nothing after its
// own kGrowDelay over kGrowTime; the castle view holds kHold more before the cameras go back.
constexpr float kShowDelay = 0.25f;
constexpr float kGrowDelay = 0.5f;
constexpr float kGrowTime = 0.5f;
constexpr float kHold = 2.0f;

void SetShown(const eng::Handle<eng::GameObject>& object, bool shown) {
  if (eng::GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

void CastleVisualHandler::Awake() {
  CardEvents::OnLevelUpAnim.Subscribe(this, &CastleVisualHandler::OnLevelUp);
  if (!BattleHooks::HasCastleLevel()) {
    eng::Destroy(this);
    return;
  }
  ResetCastle();
  SetShown(LevelUpFX, false);
}

void CastleVisualHandler::OnDestroy() {
  CardEvents::OnLevelUpAnim.Unsubscribe(this, &CastleVisualHandler::OnLevelUp);
}

void CastleVisualHandler::ResetCastle() {
  if (eng::GameObject* old = CurrentCastle.Get()) eng::Destroy(old);
  CurrentCastle.Reset();
  if (Castles.empty()) {
    eng::log::Warning("CastleVisualHandler: no castle templates in Castles; no castle model is placed");
    return;
  }
  const int last = static_cast<int>(Castles.size()) - 1;
  const int index = std::clamp(BattleHooks::CastleLevel(), 0, last);
  eng::GameObject* model = eng::Instantiate(Castles[static_cast<std::size_t>(index)], CastleParent.Get());
  if (!model || !model->Alive()) return;  // logged by the instantiation
  model->transform().localPosition = glm::vec3(0.0f);
  CurrentCastle = model;
}

void CastleVisualHandler::OnLevelUp() {
  levelUp_.Kill();  // a level-up during the last one's show starts it again
  ResetCastle();
  SetShown(LevelUpFX, true);
  BattleHooks::ActivateCastleCamera();
  eng::Handle<CastleVisualHandler> self = this;
  levelUp_ = eng::Tweens::Sequence();
  levelUp_.SetDelay(kShowDelay);
  if (eng::GameObject* model = CurrentCastle.Get()) {
    model->transform().localScale = glm::vec3(0.0f);
    levelUp_.Append(eng::Tweens::Scale(model->transform(), 1.0f, kGrowTime)
                        .SetDelay(kGrowDelay)
                        .SetEase(eng::Ease::OutBack));
  }
  // Free of this handler, so the cameras go back even if the scenery goes first.
  levelUp_.AppendInterval(kHold).AppendCallback([self] {
    BattleHooks::DeactivateCardCameras();
    if (self) SetShown(self->LevelUpFX, false);
  });
}
