#include "weapons/Gun.h"

#include <limits>
#include <string>

#include "core/AudioManager.h"
#include "core/BattleHooks.h"
#include "core/DamageSource.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIManager.h"
#include "levels/WaveBalloon.h"
#include "levels/WaveTarget.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Time.h"
#include "platform/data/KeyValueStore.h"
#include "platform/device/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/UiTweens.h"
#include "weapons/Round.h"
#include "weapons/weaponCanvas.h"

namespace {

eng::Handle<Gun> g_instance;

eng::ResetHook g_reset{[] { g_instance.Reset(); }};

// The arrow indices handed out by the pool: the ordinary arrow and the Infinite one.
constexpr int kInfiniteIndex = 3;
bool IsPooled(int index) { return index == 0 || index == kInfiniteIndex; }

constexpr float kIconScale = 0.2214938f;  // the aim icon at rest
constexpr float kIconDrawn = 0.15f;       // while the bow is drawn
constexpr float kIconReleased = 0.22f;
constexpr float kBowDrawnZ = 1.33f;  // the bow's local z, drawn and released
constexpr float kBowReleasedZ = 1.1f;
constexpr float kAimSeconds = 0.2f;  // each frame's turn towards the drag; the aim's lag

float At(const std::vector<float>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : 0.0f;
}

bool Fits(std::size_t size, int index) { return index < static_cast<int>(size); }

// The hooks of the battle's core, as plain functions so OnDestroy can tell whether they are still
// the turret's.
eng::GameObject* TurretObject() {
  Gun* gun = Gun::Instance();
  return gun ? gun->gameObject() : nullptr;
}
void StartTurret() {
  if (Gun* gun = Gun::Instance()) gun->OnGameStartFormGun();
}
void SetTurretControl(bool on) {
  if (Gun* gun = Gun::Instance()) gun->ShouldControlWork = on;
}
void StoreTurretRotation() {
  if (Gun* gun = Gun::Instance()) gun->UpdateCurrentRotation();
}

template <class R, class... A>
bool Holds(const std::function<R(A...)>& hook, R (*fn)(A...)) {
  auto* const* held = hook.template target<R (*)(A...)>();
  return held && *held == fn;
}

}  // namespace

Gun* Gun::Instance() { return g_instance.Get(); }

void Gun::Awake() {
  g_instance = this;
  remainingAmmunition = ammunition;
  BattleHooks::turret = &TurretObject;
  BattleHooks::startWeapon = &StartTurret;
  BattleHooks::setWeaponControl = &SetTurretControl;
  BattleHooks::storeWeaponRotation = &StoreTurretRotation;
  // A pooled arrow takes the scale of its index's template; read once from a clone of each.
  arrowScales_.assign(SuperArrow.size(), glm::vec3(1.0f));
  for (int index : {0, kInfiniteIndex}) {
    if (!Fits(SuperArrow.size(), index)) continue;
    const eng::Template* t = eng::Templates::Find(SuperArrow[static_cast<std::size_t>(index)]);
    if (!t) continue;  // the shot logs it
    eng::GameObject* sample = eng::Instantiate(*t);
    arrowScales_[static_cast<std::size_t>(index)] = sample->transform().localScale;
    eng::Destroy(sample);
  }
  StartCoroutine(StartSequence());
}

void Gun::OnDestroy() {
  // A turret that follows this one (a reload) or the card weapons may hold the hooks by now.
  if (Instance()) return;
  if (Holds(BattleHooks::turret, &TurretObject)) BattleHooks::turret = nullptr;
  if (Holds(BattleHooks::startWeapon, &StartTurret)) BattleHooks::startWeapon = nullptr;
  if (Holds(BattleHooks::setWeaponControl, &SetTurretControl)) BattleHooks::setWeaponControl = nullptr;
  if (Holds(BattleHooks::storeWeaponRotation, &StoreTurretRotation))
    BattleHooks::storeWeaponRotation = nullptr;
}

eng::Sequence Gun::StartSequence() {
  const auto findJoystick = [this] {
    if (UIManager* ui = UIManager::Instance())
      if (ui->Joystick) joystick = ui->Joystick->GetComponent<eng::Joystick>();
  };
  findJoystick();
  co_await eng::WaitGameSeconds{1.0f};
  if (!joystick) findJoystick();
  fireRate = GunFirerate;
  SuperArrowIndex = eng::Store().GetInt("EquippedSuperArrow", 1);
  SuperArrowIndex = UsableSuperIndex();
  if (GameManager* gm = GameManager::Instance())
    Feedbacks = gm->gameObject()->GetComponent<eng::FeedbackPlayer>();
  if (RemoteConfigLoader::IsRevampMode()) {
    fireRate = BattleHooks::FireRate();
    Damage = static_cast<float>(BattleHooks::WeaponDamage());
  }
}

int Gun::UsableSuperIndex() {
  const auto usable = [this](int i) {
    return i >= 1 && Fits(SuperArrow.size(), i) && Fits(PowerLimit.size(), i) &&
           Fits(TimeForSuperpower.size(), i) && Fits(SuperFirerate.size(), i);
  };
  if (usable(SuperArrowIndex)) return SuperArrowIndex;
  if (!indexWarned_) {
    indexWarned_ = true;
    eng::log::Warning(std::string("Gun: the super arrow index ")
                          .append(std::to_string(SuperArrowIndex))
                          .append(" has no arrow; the first super arrow is used"));
  }
  return usable(1) ? 1 : -1;
}

// ---- the battle's start --------------------------------------------------------------------

void Gun::OnGameStartFormGun() {
  H<Gun> self = this;
  const auto allowAiming = [self] {
    if (self) self->ShouldControlWork = true;
  };
  if (eng::ui::Image* icon = ShootArrowIcon.Get()) {
    icon->transform().localScale = glm::vec3(1.0f);
    icon->color.a = 0.1f;
    icon->gameObject()->SetActive(true);
    eng::ui::UiTweens::Fade(icon, 1.0f, 0.5f);
    eng::Tweens::Scale(icon->transform(), kIconScale, 0.5f).OnComplete(allowAiming);
  } else {
    eng::Tweens::DelayedCall(0.5f, allowAiming);
  }
  if (UIManager* ui = UIManager::Instance())
    if (ui->Joystick) ui->Joystick->SetActive(true);
}

// ---- aiming --------------------------------------------------------------------------------

void Gun::UpdateCurrentRotation() {
  CurrentRotation = transform().eulerAngles();
  baseValid_ = true;
}

void Gun::Update() {
  // The base is taken on the first frame aiming is allowed, so a press that began while aiming
  // was off turns from where the turret points, not from (0, 0, 0).
  if (eng::Input::GetMouseButtonDown(0)) {
    if (ShouldControlWork && !baseValid_) UpdateCurrentRotation();  // no turn on the press itself
  } else if (eng::Input::GetMouseButton(0)) {
    if (!ShouldControlWork) return;
    if (!baseValid_) UpdateCurrentRotation();
    Aim();
    if (weaponCanvas::IsSuperWeaponUnlocked) AddPower();
  } else if (eng::Input::GetMouseButtonUp(0)) {
    UpdateCurrentRotation();  // the next drag goes on from here
  }
}

void Gun::Aim() {
  const glm::vec2 drag = joystick ? joystick->Direction() : glm::vec2(0.0f);
  // Half as much about x as about y; an upward drag lowers the angle about x.
  const glm::vec3 target{CurrentRotation.x - 0.5f * Sensitivity * drag.y,
                         CurrentRotation.y + Sensitivity * drag.x, CurrentRotation.z};
  // A tween first moves in the frame after it starts, so the one started last frame makes this
  // frame's turn and the one before it is replaced; killing last frame's would leave none moving.
  aimTweens_[0].Kill();
  aimTweens_[0] = aimTweens_[1];
  aimTweens_[1] = eng::Tweens::Rotate(transform(), target, kAimSeconds);
}

// ---- charge and super mode -----------------------------------------------------------------

void Gun::AddPower() {
  if (!SuperArrowButton || isSuperArrowActivated || IsReseting) return;
  if (PowerValue < 1.0f) {
    PowerValue += At(PowerLimit, ArrowIndex) * eng::Time::deltaTime();
    if (PowerRoundSlider) PowerRoundSlider->SetFillAmount(PowerValue);
  } else {
    StartSuperMode();
  }
}

void Gun::StartSuperMode() {
  const int index = UsableSuperIndex();
  if (index < 0) return;  // warned: no super arrow to fire
  IsReseting = isSuperArrowActivated = true;
  PowerValue = 0.0f;
  if (PowerEffect) PowerEffect->Play();
  ArrowIndex = index;
  if (UIManager* ui = UIManager::Instance())
    ui->ShowHighlightedText("PowerMode", 2.0f, HighlightedType::Green);
  if (GameManager* gm = GameManager::Instance())
    if (AudioManager* sounds = gm->am.Get()) sounds->Play("SuperModeOn");
  if (PowerRoundSlider) eng::ui::UiTweens::Color(PowerRoundSlider.Get(), {1.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
  if (GunPowerVCam) GunPowerVCam->SetPriority(kPowerViewPriority);
  fireRate = At(SuperFirerate, ArrowIndex);
  const float seconds = At(TimeForSuperpower, ArrowIndex);
  H<Gun> self = this;
  const auto end = [self] {
    if (self) self->EndSuperMode();
  };
  if (PowerRoundSlider) {
    eng::ui::UiTweens::FillAmount(PowerRoundSlider.Get(), 0.0f, seconds).OnComplete(end);
  } else {
    eng::Tweens::DelayedCall(seconds, end);
  }
}

void Gun::EndSuperMode() {
  PowerValue = 0.0f;
  isSuperArrowActivated = IsReseting = false;
  ArrowIndex = 0;
  if (GunPowerVCam) GunPowerVCam->SetPriority(0);
  fireRate = GunFirerate;
  if (PowerRoundSlider) eng::ui::UiTweens::Color(PowerRoundSlider.Get(), {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
}

// ---- shooting ------------------------------------------------------------------------------

void Gun::Shoot() {
  if (IsShooting) return;
  IsShooting = true;
  StartCoroutine(ShotCycle());
}

eng::Sequence Gun::ShotCycle() {
  const eng::VirtualCamera* camera = fpsCam.Get();
  if (!camera || !eng::Physics::Raycast(camera->transform().position(), camera->transform().forward(), hit,
                                        std::numeric_limits<float>::infinity(), mask)) {
    IsShooting = false;  // nothing to shoot at: the next frame's trigger tries again
    co_return;
  }
  if (ShootArrowIcon) eng::Tweens::Scale(ShootArrowIcon->transform(), {kIconDrawn, kIconDrawn, 0.0f}, 0.05f);
  if (Bow) eng::Tweens::LocalMoveZ(Bow->transform(), kBowDrawnZ, 0.05f);
  co_await eng::WaitGameSeconds{fireRate};
  Release();
  IsShooting = false;
}

eng::GameObject* Gun::TakeArrow(bool& pooled) {
  pooled = IsPooled(ArrowIndex);
  if (pooled && Pooler) {
    eng::GameObject* arrow = Pooler->Get();
    if (!arrow || !arrow->Alive()) return nullptr;
    arrow->SetParent(gameObject());
    if (Fits(arrowScales_.size(), ArrowIndex))
      arrow->transform().localScale = arrowScales_[static_cast<std::size_t>(ArrowIndex)];
    return arrow;
  }
  // A spawned arrow (a super arrow, or any arrow when no pool was given) goes 5 s after release.
  pooled = false;
  if (!Fits(SuperArrow.size(), ArrowIndex)) return nullptr;
  eng::GameObject* arrow = eng::Instantiate(SuperArrow[static_cast<std::size_t>(ArrowIndex)], gameObject());
  return arrow && arrow->Alive() ? arrow : nullptr;
}

void Gun::Release() {
  if (Bow) eng::Tweens::LocalMoveZ(Bow->transform(), kBowReleasedZ, 0.1f);
  bool pooled = false;
  eng::GameObject* arrow = TakeArrow(pooled);
  if (arrow) {
    arrow->SetActive(true);
    if (spawnPoint) {
      arrow->transform().SetPosition(spawnPoint->transform().position());
      arrow->transform().SetRotation(spawnPoint->transform().rotation());
    }
    arrow->SetParent(nullptr);  // a root of the turret's own scene
    arrow->transform().LookAt(hit.point);
  }
  ApplyShot();
  Round* round = arrow ? arrow->GetComponent<Round>() : nullptr;
  if (round) round->hitPoint = hit.point;
  --remainingAmmunition;
  if (arrow) {
    if (!pooled) {
      eng::Destroy(arrow, Round::kReturnSeconds);
    } else if (round) {
      round->PoolAfterSec();
    }
  }
  if (remainingAmmunition >= 1) shootState = ShootState::Shooting;
  if (ShootArrowIcon)
    eng::Tweens::Scale(ShootArrowIcon->transform(), {kIconReleased, kIconReleased, 0.0f}, 0.05f);
  if (Feedbacks) Feedbacks->Play();
}

void Gun::ApplyShot() {
  eng::Collider* target = hit.collider.Get();
  if (!target) return;  // gone during the draw: the arrow still flies to the point
  // A super arrow in super mode leaves the damage to its landing.
  const bool direct = ArrowIndex == kInfiniteIndex || !isSuperArrowActivated;
  const eng::GameObject* object = target->gameObject();
  const DamageSource::Scope source("Arrow");
  if (object->CompareTag("Enemy")) {
    if (direct)
      if (WaveTarget* unit = eng::FindInParents<WaveTarget>(target)) unit->Hit(Damage, true);
  } else if (object->CompareTag("Baloon")) {
    if (direct)
      if (WaveBalloon* balloon = eng::FindInParents<WaveBalloon>(target)) balloon->DeductHealth(Damage);
  }
  // "OnBoardingTarget": the onboarding's practice target comes with the onboarding.
}

void Gun::Reload() {
  if (shootState != ShootState::Ready) return;
  shootState = ShootState::Reloading;
  nextShootTime = eng::Time::time() + reloadTime;
}
