#include "app/Autoplay.h"

#include <cmath>
#include <limits>

#include "app/StandIns.h"
#include "battle/DefenceManager.h"
#include "battle/Target.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "levels/WaveTarget.h"
#include "platform/base/Trace.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Driver.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "weapons/Gun.h"

namespace app {
namespace {

const char kMenuKey = 0;

constexpr const char* kPlayButton = "HUD/PlayButton";
// The first card of an offer: the defence manager's own views in the revamp modes, the booster
// screen's first slot in the wave-level mode.
constexpr const char* kFirstCard = "DefenceManager/Card0";
constexpr const char* kFirstBooster = "UICreator/ChooseBoosterScreen/Boosters/Booster0";
// The controls of the result screens: a win goes on; a loss takes the revive where it is offered,
// otherwise the restart.
constexpr const char* kWinContinue = "UICreator/WinScreen/OnboardingView/ContinueButton";
constexpr const char* kLoseRevive = "UICreator/LoseScreen/RVButton";
constexpr const char* kLoseRestart = "UICreator/LoseScreen/RestartButton";
// An offer or a result screen is tapped once its control has been reachable this long (the views
// fly or pop in first), and nothing is tapped again this soon after a tap.
constexpr int kOfferFrames = 30;
constexpr int kOfferCooldownFrames = 90;
// The other modes press Play by themselves; a button still waiting after this long gets a tap.
constexpr int kPatienceFrames = 120;
// A drag that asks for more than the stick gives goes to its edge, waits for the turret to get
// there, and starts again from the new heading.
constexpr float kEdge = 0.98f;
constexpr int kSettleFrames = 15;
// The turret's turn lags the drag by this much.
constexpr float kLagSeconds = 0.2f;

// Degrees in -180..180.
float Wrap(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

// Where a unit is aimed at: the middle of its collider, else a metre above its feet.
glm::vec3 AimPoint(const eng::GameObject& unit) {
  if (const auto* collider = unit.GetComponent<eng::Collider>()) return collider->bounds().center();
  return unit.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}

// The nearest living unit that is still walking (its agent on) or striking the gate (its agent
// off while it stands there), from `from`. Prepared units, agent off, are left alone. The unit
// aimed at keeps the aim until another is clearly nearer, so two units side by side do not take
// turns. A unit at the gate strikes until it dies, so passing it over would lose the castle.
eng::GameObject* NearestWalker(const glm::vec3& from, const eng::ObjectRef& current) {
  constexpr float kStickMetres = 3.0f;
  eng::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (WaveTarget* target : eng::FindObjectsOfType<WaveTarget>()) {
    if (!target->IsAlive) continue;
    const auto* agent = target->gameObject()->GetComponent<eng::NavMeshAgent>();
    const auto* unit = target->gameObject()->GetComponent<Target>();
    const bool striking = unit && unit->IsAttackingOnCastle;
    if (!striking && (!agent || !agent->enabled())) continue;
    float distance = glm::distance(from, target->transform().position());
    if (target->gameObject()->Ref() == current) distance -= kStickMetres;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = target->gameObject();
    }
  }
  return best;
}

// The widget takes a tap at its centre: the hit test finds it or one of its children there.
bool Reachable(eng::ui::RectTransform* widget) {
  const glm::vec2 at = eng::ui::CentreOf(widget);
  eng::GameObject* hit = eng::ui::HitTest(eng::Screen::ViewportToCanvas(at));
  for (const eng::GameObject* under = hit; under; under = under->parent())
    if (under == widget->gameObject()) return true;
  return false;
}

bool BattleRuns() {
  return GameManager::Instance() && GameManager::IsGameStart && !GameManager::IsGameWin &&
         !GameManager::IsGameOver;
}

}  // namespace

Autoplay::Autoplay() {
  UIEvents::OnMainMenuShow.Subscribe(
      nullptr,
      [this] {
        if (RemoteConfigLoader::IsLevelMapMode()) pending_ = Pending::LaunchFromMap;
      },
      &kMenuKey);
}

Autoplay::~Autoplay() { UIEvents::OnMainMenuShow.Unsubscribe(nullptr, &kMenuKey); }

void Autoplay::BeforeFrame() {
  if (tapPhase_ == 1) {  // the second frame of a tap: up, and the tap traced as a script's is
    eng::driver::FeedRelease();
    tapPhase_ = 0;
    if (eng::trace::Enabled()) {
      auto r = eng::trace::Begin("tap");
      r["path"] = tapPath_;
      r["hit"] = tapHit_.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(tapHit_);
      eng::trace::Write(r);
    }
    return;
  }
  if (offerCooldown_ > 0) --offerCooldown_;
  if (TakeOffer()) return;
  if (!BattleRuns()) {
    Release();
    if (!TapResultScreen()) TapPlayButton();
    return;
  }
  Gun* gun = Gun::Instance();
  if (!gun) {
    Release();
    return;
  }
  Aim(*gun);
}

void Autoplay::TapPlayButton() {
  GameManager* battle = GameManager::Instance();
  if (!battle || GameManager::IsGameStart || tappedFor_ == battle->Ref()) return;
  eng::ui::RectTransform* button = eng::ui::FindWidget(kPlayButton);
  if (!button) return;
  if (!Reachable(button)) {
    heldFrames_ = 0;
    return;
  }
  if (!RemoteConfigLoader::IsWaveLevelMode() && ++heldFrames_ < kPatienceFrames) return;
  heldFrames_ = 0;
  tappedFor_ = battle->Ref();
  Tap(kPlayButton, *button);
}

bool Autoplay::TapResultScreen() {
  const char* path = nullptr;
  eng::ui::RectTransform* control = nullptr;
  auto reachable = [&](const char* candidate) {
    eng::ui::RectTransform* widget = eng::ui::FindWidget(candidate);
    if (!widget || !Reachable(widget)) return false;
    path = candidate;
    control = widget;
    return true;
  };
  const bool shown = GameManager::IsGameWin
                         ? reachable(kWinContinue)
                         : GameManager::IsGameOver && (reachable(kLoseRevive) || reachable(kLoseRestart));
  if (!shown) {
    resultFrames_ = 0;
    return false;
  }
  if (offerCooldown_ > 0 || ++resultFrames_ < kOfferFrames) return true;
  resultFrames_ = 0;
  offerCooldown_ = kOfferCooldownFrames;
  Tap(path, *control);
  return true;
}

void Autoplay::Tap(const char* path, eng::ui::RectTransform& widget) {
  const glm::vec2 at = eng::ui::CentreOf(&widget);
  eng::GameObject* hit = eng::ui::HitTest(eng::Screen::ViewportToCanvas(at));
  tapPath_ = path;
  tapHit_ = hit ? eng::ui::PathOf(hit) : std::string();
  eng::driver::FeedPress(at);
  tapPhase_ = 1;
}

bool Autoplay::TakeOffer() {
  if (!DefenceManager::Instance()) return false;
  const char* path = RemoteConfigLoader::IsWaveLevelMode() ? kFirstBooster : kFirstCard;
  eng::ui::RectTransform* card = eng::ui::FindWidget(path);
  if (!card || !Reachable(card)) {
    offerFrames_ = 0;
    return false;
  }
  if (held_) {  // let go of the aim first
    Release();
    return true;
  }
  if (offerCooldown_ > 0 || ++offerFrames_ < kOfferFrames) return true;
  offerFrames_ = 0;
  offerCooldown_ = kOfferCooldownFrames;
  Tap(path, *card);
  return true;
}

void Autoplay::Release() {
  if (!held_) return;
  eng::driver::FeedRelease();
  held_ = false;
  settleFrames_ = 0;
}

void Autoplay::Aim(Gun& gun) {
  eng::VirtualCamera* camera = gun.fpsCam.Get();
  eng::Joystick* stick = gun.joystick.Get();
  const glm::vec3 eye = camera ? camera->transform().position() : gun.transform().position();
  eng::GameObject* unit = NearestWalker(eye, aimedAt_);
  if (!unit || !stick || !(gun.Sensitivity > 0.0f)) {
    Release();
    return;
  }
  if (!held_) {
    eng::driver::FeedPress(pressAt_);
    held_ = true;
    settleFrames_ = 0;
    return;
  }
  if (settleFrames_ > 0) {
    if (--settleFrames_ == 0) Release();
    return;
  }
  // The heading that looks at where the unit will be once the turret has turned (it follows the
  // drag about 0.2 s late), against the heading the drag measures from.
  const glm::vec3 at = AimPoint(*unit);
  glm::vec3 lead{0.0f};
  if (unit->Ref() == aimedAt_) lead = (at - lastAim_) * (kLagSeconds * 60.0f);
  aimedAt_ = unit->Ref();
  lastAim_ = at;
  const glm::vec3 to = at + lead - eye;
  if (glm::length(to) < 1e-3f) return;
  const glm::vec3 dir = glm::normalize(to);
  const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  const float pitch = glm::degrees(-std::asin(glm::clamp(dir.y, -1.0f, 1.0f)));
  const glm::vec3 base = gun.CurrentRotation;
  glm::vec2 deflection{Wrap(yaw - base.y) / gun.Sensitivity, Wrap(base.x - pitch) / (0.5f * gun.Sensitivity)};
  const float length = glm::length(deflection);
  if (length > kEdge) {
    deflection *= kEdge / length;
    settleFrames_ = kSettleFrames;
  }
  // Canvas units from the press point, y up; fed as viewport fractions, y down.
  const glm::vec2 canvas = eng::Screen::canvasSize();
  const glm::vec2 offset = deflection * stick->radius;
  eng::driver::FeedMove(pressAt_.x + offset.x / canvas.x, pressAt_.y - offset.y / canvas.y);
}

void Autoplay::AfterFrame() {
  const Pending pending = pending_;
  pending_ = Pending::None;
  switch (pending) {
    case Pending::LaunchFromMap:
      TakeStandIn(StandIn::LaunchFromMap, "autoplay");
      break;
    case Pending::None:
      break;
  }
}

}  // namespace app
