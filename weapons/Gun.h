#pragma once
// The bow turret: the player's weapon, carrying the battle camera. Dragging on the screen turns
// it by the drag's deflection from where it pointed when the drag began; while the finger is
// down the trigger (Shooting) fires shot cycles: each casts the aim ray from the camera, draws the
// bow, waits one shot interval, then releases an arrow towards the point hit and deals the shot's
// damage to what was hit. Aiming fills a charge gauge once the super weapon is unlocked; a full
// gauge starts super mode, which fires the equipped super arrow for a while. One per battle
// scene, reached through Instance().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/FeedbackPlayer.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Pool.h"
#include "platform/scene/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"

class Gun : public eng::Component {
 public:
  enum class ShootState { Ready = 0, Shooting = 1, Reloading = 2 };

  template <class T>
  using H = eng::Handle<T>;

  // The turret of the loaded battle; nullptr once its object is destroyed.
  static Gun* Instance();

  // ---- fields (content unless said) ----------------------------------------------------------
  // The ordinary arrows: clones of SuperArrow[0]'s template, warmed ahead and growing on demand.
  std::unique_ptr<eng::Pool> Pooler;
  std::uint32_t mask = 0;  // layers the aim ray can hit
  // The game controller's feedback player, found at start; played once per released arrow.
  H<eng::FeedbackPlayer> Feedbacks;
  // The magazine is bookkeeping only: the shot path counts it down, nothing waits for a reload.
  int ammunition = 0;
  float reloadTime = 0.0f;  // seconds
  int remainingAmmunition = 0;
  float fireRate = 0.0f;  // seconds between drawing and releasing each arrow; set at start
  ShootState shootState = ShootState::Ready;
  float nextShootTime = 0.2f;            // game seconds: the end of the reload
  H<eng::GameObject> spawnPoint;         // where arrows appear and which way they first face
  H<eng::VirtualCamera> fpsCam;          // the battle camera, a child of the turret: the aim ray's origin
  float Damage = 30.0f;                  // of one shot
  int SuperArrowIndex = 1;               // SuperArrow index of the equipped super arrow; loaded at start
  float Sensitivity = 0.25f;             // degrees of turn for a full joystick deflection
  H<eng::Joystick> joystick;             // the HUD's, found at creation
  glm::vec3 CurrentRotation{0.0f};       // Euler degrees: the aim base, where the current drag began
  bool ShouldControlWork = false;        // aiming allowed
  bool SuperArrowButton = true;          // the player's super-arrow switch: no charging while off
  std::vector<float> PowerLimit;         // charge gained per second, by arrow index
  std::vector<float> TimeForSuperpower;  // seconds of super mode, by arrow index
  H<eng::ui::Image> PowerRoundSlider;    // the charge gauge: its fill shows PowerValue
  float PowerValue = 0.0f;               // charge, 0 to 1 (a frame may take it past 1)
  bool IsReseting = false;               // super mode, from its start until it ends
  std::vector<std::string> SuperArrow;   // arrow template names by arrow index; 0 is the ordinary one
  int ArrowIndex = 0;                    // 0, or SuperArrowIndex during super mode
  std::vector<float> SuperFirerate;      // seconds between shots in super mode, by arrow index
  H<eng::ParticleSystem> PowerEffect;    // played when super mode begins
  bool isSuperArrowActivated = false;
  H<eng::VirtualCamera> GunPowerVCam;  // the super-mode view: priority 12 during super mode, else 0
  bool IsShooting = false;             // a shot cycle is running
  H<eng::GameObject> Bow;              // drawn and released along its local z
  float GunFirerate = 0.25f;           // seconds: the normal shot interval
  eng::RaycastHit hit;                 // the last aim ray's
  H<eng::ui::Image> ShootArrowIcon;    // the aim icon

  // Super mode's view priority.
  static constexpr int kPowerViewPriority = 12;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // The battle starts: the aim icon shrinks into place, then aiming is allowed; shows the joystick.
  void OnGameStartFormGun();
  // Starts one shot cycle; nothing while one is running.
  void Shoot();
  void StartSuperMode();
  // The aim base becomes the turret's present angles.
  void UpdateCurrentRotation();
  // Starts a reload when the magazine is Ready; nothing in the shot path reads it.
  void Reload();

  // The aim base has been taken since the turret was created (a drag or UpdateCurrentRotation).
  bool baseValid() const { return baseValid_; }

 private:
  eng::Sequence StartSequence();
  eng::Sequence ShotCycle();
  void Release();
  eng::GameObject* TakeArrow(bool& pooled);
  void ApplyShot();
  void Aim();
  void AddPower();
  void EndSuperMode();
  // SuperArrowIndex when every list has an entry for it, else 1 (warned once); -1 when no
  // super arrow is usable at all.
  int UsableSuperIndex();

  bool baseValid_ = false;
  bool indexWarned_ = false;
  eng::TweenHandle aimTweens_[2];       // the aim's turns started the frame before last and last
  std::vector<glm::vec3> arrowScales_;  // the local scale of each pooled index's template
};
