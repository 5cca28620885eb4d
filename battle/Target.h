#pragma once
// One attacking unit. The level pattern generator places it inactive and activates it with its
// wave; from then on it walks the navigation mesh to the castle, fights the soldiers and walls it
// touches, strikes the gate when it gets there, and dies when its health runs out: it pays its
// coins, reports its death to the wave progress, shows its death and shrinks away.
//
// Units are children of the kept level root until they die; whatever a unit lets go of (its
// corpse, a super boss's helpers, a spawned group) goes to the battle's scene, so it goes with it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/BreakableWalls.h"
#include "battle/CastleContoller.h"
#include "battle/Soldier.h"
#include "levels/EnemyGroupChecker.h"
#include "levels/EnemyType.h"
#include "levels/WaveTarget.h"
#include "platform/animation/Animator.h"
#include "platform/animation/BakedClipPlayer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiEvent.h"

class Target : public WaveTarget, public eng::ContactListener {
 public:
  template <class T>
  using H = eng::Handle<T>;

  EnemyType _enemyType = EnemyType::Base;  // content: the row of the enemy stats that applies
  bool ShouldIngoreMud = false;            // content: mud does not slow this unit
  // Content: copied (as a fresh clone of the template it was made from, which it is named after)
  // by the spawn-on-attack loop; its position is also the centre of the smash.
  H<eng::GameObject> ObjectSpawnOnAttack;
  bool ShouldIgnoreKill = false;          // content: the death is not counted by the wave progress
  bool ShouldSpawnOnEveryAttack = false;  // content: the spawn-on-attack loop (wave-level mode)
  bool IsSuperBoss = false;               // content
  bool IsUsingBakedAnimator = false;      // set at start when bakedAnimator is present
  // Content; forced on for the siege kinds (Trebuchet, Cannon, Cavalier): no melee blows on
  // soldiers and walls, and a smash that hurts nobody.
  bool ShouldIgnoreDamage = false;
  H<eng::Renderer> renderer;                     // content: takes the dead material
  H<eng::NavMeshAgent> agent;                    // taken from the unit's object at start
  float health = 0.0f;                           // content, then set at start; only falls after that
  H<eng::GameObject> point;                      // the castle's object: the walking destination
  H<eng::Animator> anim;                         // content: used when there is no baked animator
  H<eng::BakedClipPlayer> bakedAnimator;         // content, may be empty
  H<eng::ui::Slider> enemyHealth;                // content: health / TotalHealth
  H<eng::GameObject> canvas;                     // content, may be empty: the health bar's canvas
  H<CastleContoller> castle;                     // set at start
  glm::vec4 halfDamage{1.0f, 0.6f, 0.0f, 1.0f};  // content: the fill below 40 health points
  glm::vec4 fullDamage{0.9f, 0.1f, 0.1f, 1.0f};  // content: the fill below 20 health points
  H<eng::ui::Image> fill;                        // content: the bar's fill
  H<eng::SkinnedRenderer> enemyColorAfterDeath;  // content, may be empty
  float TotalHealth = 0.0f;                      // full health after the level's scaling
  int Damage = 25;                               // per blow
  std::string DeadMaterial;                      // content
  int CoinValue = 1;
  int DeadAnimationIndex = 1;                       // baked clip of the death
  int AttackIndex = 2;                              // baked clip once the castle has fallen
  int CastleAttackIndex = 3;                        // baked clip while striking anything
  float originalSpeed = 0.0f;                       // the agent's speed after the stats, m/s
  bool SizefixOnAttack = false;                     // content: the baked mesh shrinks to 0.29 when it strikes
  float startingDistance = 0.0f;                    // straight-line metres to the castle at start
  eng::ui::UiEvent<> EventOnSpawn;                  // content: at each spawn of the spawn-on-attack loop
  H<EnemyGroupChecker> GroupChecker;                // the group on the parent object, if any
  H<eng::Light> DirectionLight;                     // content: brightened while a super boss calls for power
  std::vector<H<eng::GameObject>> SmallHelperList;  // content: a super boss's helpers (31 used)
  H<eng::Rigidbody> rb;                             // content: kinematic while calling for power
  float AttackAnimationTime = 1.0f;                 // content: seconds between blows on the gate
  std::vector<std::string> DeadMAt;                 // content: materials of a baked unit's death
  bool IsAttackingOnCastle = false;
  bool IsAttacking = false;  // a soldier (or, in the wave-level mode, wall) fight runs
  bool isInMud = false;

  void Awake() override;
  void Start() override;
  void Update() override;  // dynamic speed and mud

  void Hit(float damage, bool showhealthbar) override;
  // The castle gate's call; later calls do nothing.
  void AttackOncastle();
  // A melee fight with a soldier or a wall (either may be empty), run by this unit: a blow every
  // 0.8 s, the first 0.4 s after the start. A fight with the same soldier and wall as one that
  // runs already is not started twice.
  void AttackOnSoldier(Soldier* target, BreakableWalls* wall);
  // The revamp mode's wall fight (it neither reads nor sets IsAttacking).
  void AttackOnWall(BreakableWalls* target);
  // Mud patches: Resistance multiplies the speed while the unit is in the mud.
  void OnMudEnter(float Resistance);
  void OnMudExit();
  // For content bindings: the animation parameter "IsReached".
  void Fighting();

  void OnTriggerEnter(eng::Collider* other) override;

  // The scene that whatever a unit lets go of moves to: "GamePlay" when loaded, else the active
  // one (nullptr when neither exists).
  static eng::Scene* BattleScene();

 private:
  struct Fight {
    H<Soldier> soldier;
    H<BreakableWalls> wall;
    eng::SequenceHandle run;
    bool setsAttacking;  // a soldier fight, which clears IsAttacking when it ends
  };

  eng::Sequence StartSequence();
  eng::Sequence GateAttack();
  eng::Sequence SoldierFight(H<Soldier> soldier, H<BreakableWalls> wall);
  eng::Sequence WallFight(H<BreakableWalls> wall);
  eng::Sequence HideBarLater();
  eng::Sequence DeathShow();
  eng::Sequence RemoveBodyLater();
  eng::Sequence CallForPower();
  eng::Sequence SpawnOnAttackLoop();

  void Die();
  void ApplyStats();
  void StartAttackPose();
  void EndAttackPose();
  void Shrink();
  void HoldInPlace(float seconds);
  void Smash();
  void SpawnGroup();
  bool TrackFight(const H<Soldier>& soldier, const H<BreakableWalls>& wall, eng::SequenceHandle run,
                  bool setsAttacking);
  bool FightRuns(const H<Soldier>& soldier, const H<BreakableWalls>& wall) const;
  // Another fight than this pair runs (so this one leaves the pose, or with soldierFightsOnly the
  // flag, to it).
  bool OtherFightRuns(const H<Soldier>& soldier, const H<BreakableWalls>& wall, bool soldierFightsOnly) const;
  // Once per template name: a kind's fault is one line, not one per unit.
  void WarnOnce(const char* what) const;
  // Detaches obj from its parent into BattleScene().
  static void LetGo(eng::GameObject* obj);

  static constexpr std::size_t kFightsReserved = 4;
  std::vector<Fight> fights_;
  float mudResistance_ = 1.0f;
  bool configured_ = false;  // the start sequence has set the stats
};
