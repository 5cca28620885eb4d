#pragma once
// A defending soldier: it fights the enemy units that reach its trigger. Sword and spear men (and
// the hero) strike and are struck back; archers shoot pooled arrows and are never engaged in
// melee; a hero also walks out to the nearest unit once the battle runs.
//
// Two fight rules: in the wave-level mode one loop runs per soldier, against one unit with a queue
// of the others that came in meanwhile (a seeded random pick when the unit falls); in the other
// modes each unit that enters runs a loop of its own. The unit's side of a melee fight (its blows,
// its pose, its IsAttacking) is the unit's own sequence (Target::AttackOnSoldier): it ends and
// cleans itself when the soldier dies or goes.
//
// The hero's walk: its navigation agent moves it and its body stays kinematic, on the ground, so
// that physics never fights the agent for the transform.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/SoldierType.h"
#include "platform/animation/Animator.h"
#include "platform/animation/BakedClipPlayer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Pool.h"
#include "platform/scene/Sequence.h"

class DeckCardSoldierConfig;
class Target;

class Soldier : public eng::Component, public eng::ContactListener {
 public:
  template <class T>
  using H = eng::Handle<T>;

  float Damage = 0.0f;      // content: per blow or arrow
  float Health = 0.0f;      // content, then current
  bool isAttcking = false;  // a wave-level attack loop runs
  bool isAlive = true;
  H<eng::Animator> anim;  // taken from the object at start
  std::string DeadMaterial;
  int IdleAnimation = 0;  // baked clip for idling (and a walking hero)
  int AttackAnimation = 1;
  int DeadAnimation = 2;
  H<eng::BakedClipPlayer> BakedAnimator;  // content, may be empty
  std::vector<std::string> DeadMAt;       // content, normally empty
  H<eng::Renderer> renderer;
  bool OpponentsCanExit = false;  // content: an archer forgets units that leave (wave-level mode)
  bool _usingBakedAnimator = false;
  float _attackDelay = 0.5f;  // seconds between wave-level attacks
  SoldierType SoldierTypes = SoldierType::SwordMan;
  float AniamtionDelayDamage = 0.4f;  // seconds between the attack clip and the blow
  // Content: an archer's launch point (its world position and rotation), named after the arrow
  // template its arrows are cloned from. The arrows are pooled per archer, as children of its
  // object, so they go with it.
  H<eng::GameObject> ArrowTemplate;
  H<eng::NavMeshAgent> agent;        // content: a hero's walker
  H<eng::Rigidbody> rb;              // taken at start (hero)
  bool IsArcherAttacking = false;    // an arrow of a revamp-mode loop is under way
  bool IsHero = false;               // content
  H<Target> _currentTarget;          // wave-level mode
  std::vector<H<Target>> _toTarget;  // wave-level mode: units met while fighting

  void Start() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;

  // Wounds the soldier; at 0 or below it dies, shows its dead look and goes 1.5 s later. Hits on
  // a dead soldier change nothing more.
  void DeductDamage(int Damage);
  // Stats from a soldier card at its real level.
  void SetStats(const DeckCardSoldierConfig& config, int level);

  // Fires one arrow at the unit from the launch point (a pooled clone, 0.35 s flight).
  void FireArrow(Target* unit);

  // Arrow clones made so far by this archer (tests, benchmark).
  int ArrowPoolSize() const;

 private:
  eng::Sequence WaveAttackLoop();
  eng::Sequence RevampAttackLoop(H<Target> t);
  eng::Sequence HeroWalk();
  void PlayClip(int index);
  bool IsArcher() const { return SoldierTypes == SoldierType::Archer; }
  static bool GameOver();

  std::unique_ptr<eng::Pool> arrows_;
};
