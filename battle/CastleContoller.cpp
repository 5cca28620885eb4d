#include "battle/CastleContoller.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/BattleHooks.h"
#include "core/CoinMath.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/UIEvents.h"
#include "core/UIManager.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Trace.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/TagSearch.h"

namespace {

eng::Handle<CastleContoller> g_instance;

eng::ResetHook g_reset{[] { g_instance.Reset(); }};

// The door camera's priority once the castle falls: above every battle camera, so the rig cuts to it.
constexpr int kFallenDoorPriority = 12;

// Damage truncated towards zero, saturating: NaN takes nothing, huge values stay huge.
std::int64_t TruncatedDamage(float damage) {
  if (std::isnan(damage)) return 0;
  constexpr float kBound = 8.0e9f;  // beyond the 32-bit pool either way
  return static_cast<std::int64_t>(std::trunc(std::fmax(-kBound, std::fmin(kBound, damage))));
}

void Show(const eng::Handle<eng::ui::Text>& label, int value) {
  // A short number stays in the string's own buffer: a hit allocates nothing.
  if (eng::ui::Text* text = label.Get()) text->text = std::to_string(value);
}

}  // namespace

CastleContoller* CastleContoller::Instance() { return g_instance.Get(); }

void CastleContoller::Awake() {
  g_instance = this;
  // Already full for whoever reads the pool before this castle starts (the HUD's counter may
  // start first).
  castleHealth = BattleHooks::CastleHealth();
  // The hook finds the castle through Instance(), so it does nothing once the castle is gone.
  BattleHooks::resetCastle = [] {
    if (CastleContoller* castle = Instance()) castle->ResetHealth();
  };
}

void CastleContoller::Start() {
  castleHealth = BattleHooks::CastleHealth();
  Show(currentHeath, castleHealth);
  DoorBody.clear();
  eng::GameObject* door = eng::FindGameObjectWithTag("Door");
  if (!door) {
    eng::log::Warning("CastleContoller: no object tagged \"Door\"; the gate has no pieces");
    return;
  }
  for (eng::GameObject* piece : door->children())
    if (eng::Rigidbody* body = piece->GetComponent<eng::Rigidbody>())
      DoorBody.push_back({body, piece->transform().position(), piece->transform().rotation()});
}

void CastleContoller::OnDestroy() {
  // A castle that replaced this one keeps the hook (it set both in its Awake).
  if (!g_instance) BattleHooks::resetCastle = nullptr;
}

void CastleContoller::DedcutHealth(float damage) {
  if (GameManager::IsGameWin || GameManager::IsGameOver || BattleHooks::DragonIsFlying()) return;
  if (castleHealth < 0) return;
  const std::int64_t taken = TruncatedDamage(damage);
  castleHealth = CoinMath::ClampedSum(castleHealth, -taken);
  GameEvents::CastleDamageTaken();
  const bool fallen = castleHealth <= 0;
  if (fallen) {
    if (eng::VirtualCamera* camera = DoorVCam.Get()) camera->SetPriority(kFallenDoorPriority);
    for (const DoorParts& part : DoorBody)
      if (eng::Rigidbody* body = part.rigid.Get()) body->isKinematic = false;
    Show(currentHeath, 0);
  } else {
    Show(currentHeath, castleHealth);
  }
  if (eng::trace::Enabled()) {
    auto r = eng::trace::Begin("castleHit");
    r["damage"] = taken;
    r["health"] = castleHealth;
    eng::trace::Write(r);
  }
  if (fallen)
    if (GameManager* game = GameManager::Instance()) game->OnGameOver();
  if (UIManager* ui = UIManager::Instance()) ui->HighlightRed();
}

void CastleContoller::ResetHealth() {
  for (const DoorParts& part : DoorBody) {
    eng::Rigidbody* body = part.rigid.Get();
    if (!body) continue;
    body->isKinematic = true;
    body->velocity = glm::vec3(0.0f);
    eng::Transform& tr = body->gameObject()->transform();
    tr.SetPosition(part.pos);
    tr.SetRotation(part.rot);
  }
  castleHealth = BattleHooks::CastleHealth();
  // The castle's own read-out stood at "0" since the fall.
  Show(currentHeath, castleHealth);
  GameEvents::CastleDamageTaken();
  if (eng::VirtualCamera* camera = DoorVCam.Get()) camera->SetPriority(0);
  UIEvents::ShowGameUI();
}
