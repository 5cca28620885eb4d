/*
 * Drives a defending soldier: contacts with enemy colliders start attack loops, the loops land
 * blows or fire arrows, and a hero also walks towards the nearest unit. In the wave-level mode one
 * loop serves _currentTarget and refills it from _toTarget; otherwise each contact gets a loop of
 * its own. The loops sleep between steps while DeductDamage, called by the units, can clear
 * isAlive, so they test it again after waiting and read their targets through handles. Start must
 * run first, since it decides whether the baked player or the animator shows the poses.
 */
#include "battle/Soldier.h"

#include <string>

#include "battle/SoldierArrow.h"
#include "battle/Target.h"
#include "cards/DeckCardSoldierConfig.h"
#include "core/DamageSource.h"
#include "core/GameManager.h"
#include "core/RemoteConfigLoader.h"
#include "levels/EnemyController.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/SkinnedRenderer.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kRemoveAfterDeath = 1.5f;  // seconds
constexpr float kRevampPause = 0.5f;       // seconds after each revamp-mode blow or arrow
constexpr float kHeroWaitForBattle = 1.0f;
constexpr float kHeroFollow = 0.2f;
constexpr float kHeroNoneAlive = 2.0f;
constexpr float kHeroTurn = 0.1f;
constexpr float kHeroWalkLookBeyond = 4.0f;  // metres

bool WaveLevel() { return RemoteConfigLoader::IsWaveLevelMode(); }

Target* NearestUnit(const glm::vec3& from) {
  EnemyController* progress = EnemyController::Instance();
  return progress ? dynamic_cast<Target*>(progress->NearestTarget(from)) : nullptr;
}

bool Lives(const Target* t) { return t && t->IsAlive; }

}  // namespace

bool Soldier::GameOver() { return GameManager::IsGameOver; }

void Soldier::Start() {
  isAlive = true;
  if (!anim) anim = gameObject()->GetComponent<eng::Animator>();
  _usingBakedAnimator = static_cast<bool>(BakedAnimator);
  if (IsHero) {
    if (!rb) rb = gameObject()->GetComponent<eng::Rigidbody>();
    StartCoroutine(HeroWalk());
  }
}

void Soldier::PlayClip(int index) {
  // With an animator the index shrinks to one flag: AttackAnimation sets ShouldAttack and every
  // other index, idle included, clears it.
  if (eng::BakedClipPlayer* baked = _usingBakedAnimator ? BakedAnimator.Get() : nullptr) {
    baked->Play(index);
  } else if (eng::Animator* a = anim.Get()) {
    a->SetBool("ShouldAttack", index == AttackAnimation);
  }
}

// ---- contacts ------------------------------------------------------------------------------------

void Soldier::OnTriggerEnter(eng::Collider* other) {
  if (!isAlive || eng::IsDestroyed(other) || other->tag() != "Enemy") return;
  Target* t = eng::FindInParents<Target>(other);
  if (!t) return;
  if (!WaveLevel()) {
    // Each unit that comes in gets a loop of its own.
    if (!isAttcking) StartCoroutine(RevampAttackLoop(H<Target>(t)));
    return;
  }
  if (isAttcking) {
    _toTarget.emplace_back(t);
    if (IsArcher()) {
      _currentTarget = t;  // an archer turns its aim to every newcomer
    } else {
      t->AttackOnSoldier(this, nullptr);
    }
    return;
  }
  _currentTarget = t;
  StartCoroutine(WaveAttackLoop());
}

void Soldier::OnTriggerExit(eng::Collider* other) {
  if (!isAlive || !IsArcher() || !OpponentsCanExit || !WaveLevel()) return;
  if (other->tag() != "Enemy") return;
  // A unit destroyed on its way out reads as empty: dropped with the rest of the gone ones.
  const H<Target> leaving(eng::FindInParents<Target>(other));
  // A unit may be listed more than once, as OnTriggerEnter does not look for duplicates, so every
  // match goes.
  std::erase_if(_toTarget, [&leaving](const H<Target>& t) { return !t || t == leaving; });
}

// ---- fights --------------------------------------------------------------------------------------

eng::Sequence Soldier::WaveAttackLoop() {
  // While this is set, OnTriggerEnter queues units instead of starting another loop. With the
  // default delays a blow lands at 0.4 s, the idle pose follows at 0.8 s and the next swing starts
  // at 1.3 s.
  isAttcking = true;
  if (!IsArcher())
    if (Target* t = _currentTarget.Get()) t->AttackOnSoldier(this, nullptr);
  while (true) {
    // A fallen soldier fights no more (its death look stays).
    if (!isAlive) break;
    if (!Lives(_currentTarget.Get())) {
      PlayClip(IdleAnimation);
      break;
    }
    PlayClip(AttackAnimation);
    co_await eng::WaitGameSeconds{AniamtionDelayDamage};
    if (!isAlive) break;
    // Fetched anew after the wait: the unit may have died, been destroyed or, for an archer, been
    // replaced by a newcomer.
    if (Target* t = _currentTarget.Get(); Lives(t)) {
      if (IsArcher()) {
        // No game-over test here, since the arrow makes it when it lands.
        FireArrow(t);
      } else if (!GameOver()) {
        // Names the striker while Hit runs, so that a death it causes is recorded with this
        // killer.
        DamageSource::Scope source("Soldier");
        t->Hit(Damage, true);
      }
    }
    co_await eng::WaitGameSeconds{AniamtionDelayDamage};
    if (!isAlive) break;
    PlayClip(IdleAnimation);
    co_await eng::WaitGameSeconds{_attackDelay};
    // Draws until a living unit turns up. Each draw leaves the list, so entries that died while
    // waiting are used up and the loop ends; with none left the next pass goes idle and clears
    // isAttcking.
    while (!Lives(_currentTarget.Get()) && !_toTarget.empty()) {
      const int pick = eng::SharedRandom().Range(0, static_cast<int>(_toTarget.size()));
      _currentTarget = _toTarget[static_cast<size_t>(pick)];
      _toTarget.erase(_toTarget.begin() + pick);
    }
  }
  isAttcking = false;
}

eng::Sequence Soldier::RevampAttackLoop(H<Target> t) {
  eng::Animator* a = _usingBakedAnimator ? nullptr : anim.Get();
  if (a) {
    if (IsHero) a->SetBool("ShouldWalk", false);
    a->SetBool("ShouldAttack", true);
  } else {
    PlayClip(AttackAnimation);
  }
  if (!IsArcher())
    if (Target* unit = t.Get()) unit->AttackOnSoldier(this, nullptr);
  // Sword and spear men and the hero strike; an archer has one arrow under way at a time over
  // all its loops.
  while (isAlive && Lives(t.Get())) {
    if (!IsArcher()) {
      co_await eng::WaitGameSeconds{AniamtionDelayDamage};
      if (!isAlive) break;
      if (Target* unit = t.Get(); Lives(unit) && !GameOver()) {
        DamageSource::Scope source("Soldier");
        unit->Hit(Damage, true);
      }
      co_await eng::WaitGameSeconds{AniamtionDelayDamage};
      co_await eng::WaitGameSeconds{kRevampPause};
    } else if (!IsArcherAttacking) {
      IsArcherAttacking = true;
      co_await eng::WaitGameSeconds{AniamtionDelayDamage};
      // No break when the archer has died, so that the flag is still released below.
      if (Target* unit = t.Get(); isAlive && Lives(unit)) FireArrow(unit);
      co_await eng::WaitGameSeconds{AniamtionDelayDamage};
      IsArcherAttacking = false;
      co_await eng::WaitGameSeconds{kRevampPause};
    } else {
      co_await eng::WaitGameSeconds{kRevampPause};
    }
    if (eng::Animator* now = _usingBakedAnimator ? nullptr : anim.Get()) now->SetBool("ShouldAttack", false);
  }
  if (isAlive && _usingBakedAnimator) PlayClip(IdleAnimation);
}

eng::Sequence Soldier::HeroWalk() {
  while (!GameManager::IsGameStart) co_await eng::WaitGameSeconds{kHeroWaitForBattle};
  H<Target> t(NearestUnit(transform().position()));
  // The agent moves the hero; its body stays kinematic so physics never moves it too.
  if (eng::NavMeshAgent* walker = agent.Get()) walker->SetEnabled(true);
  while (isAlive) {
    if (!Lives(t.Get())) {
      co_await eng::WaitGameSeconds{kHeroNoneAlive};
      t = NearestUnit(transform().position());  // look again, or the hero idles for good
      continue;
    }
    co_await eng::WaitGameSeconds{kHeroFollow};
    if (!isAlive) break;
    Target* unit = t.Get();
    // The unit fell during the short wait: take the next one now. If there is none, the following
    // pass goes to the 2 s wait.
    if (!Lives(unit)) {
      t = NearestUnit(transform().position());
      continue;
    }
    const glm::vec3 at = unit->transform().position();
    // The 0.1 s turn is over before the next pass, 0.2 s later, starts another towards the unit's
    // new position.
    eng::Tweens::LookAt(transform(), at, kHeroTurn);
    if (eng::NavMeshAgent* walker = agent.Get(); walker && walker->enabled()) walker->SetDestination(at);
    // Within 4 m the walk flag is left alone, so the clearing done by RevampAttackLoop lasts while
    // the hero fights.
    if (glm::distance(transform().position(), at) > kHeroWalkLookBeyond) {
      if (eng::BakedClipPlayer* baked = _usingBakedAnimator ? BakedAnimator.Get() : nullptr) {
        baked->Play(IdleAnimation);
      } else if (eng::Animator* a = anim.Get()) {
        a->SetBool("ShouldWalk", true);
      }
    }
  }
}

// ---- arrows --------------------------------------------------------------------------------------

void Soldier::FireArrow(Target* unit) {
  eng::GameObject* launch = ArrowTemplate.Get();
  if (!launch || !unit) return;
  if (!arrows_) {
    const eng::Template* arrowTemplate = eng::Templates::Find(launch->name);
    if (!arrowTemplate) {
      eng::log::Warning(std::string("Soldier \"")
                            .append(gameObject()->name)
                            .append("\" has no arrow template \"")
                            .append(launch->name)
                            .append("\": it shoots nothing"));
      // Emptied so that later shots stop at the first test and the warning comes once per archer.
      ArrowTemplate = nullptr;
      return;
    }
    arrows_ = std::make_unique<eng::Pool>(*arrowTemplate, gameObject());
    arrows_->Prewarm(2);
  }
  eng::GameObject* arrow = arrows_->Get();
  if (!arrow || !arrow->Alive()) return;
  SoldierArrow* flight = arrow->GetComponent<SoldierArrow>();
  if (!flight) flight = arrow->AddComponent<SoldierArrow>();
  flight->Fly(launch->transform().position(), launch->transform().rotation(), unit, Damage);
}

int Soldier::ArrowPoolSize() const { return arrows_ ? arrows_->Size() : 0; }

// ---- wounds and stats ----------------------------------------------------------------------------

void Soldier::DeductDamage(int damage) {
  // Health may end below zero: 30 less a blow of 50 leaves -20, and the soldier dies. The test of
  // isAlive makes the death steps run once.
  if (Health > 0.0f && isAlive) Health -= static_cast<float>(damage);
  if (Health > 0.0f || !isAlive) return;
  isAlive = false;
  if (eng::NavMeshAgent* walker = agent.Get()) walker->SetEnabled(false);
  if (eng::BakedClipPlayer* baked = BakedAnimator.Get()) {
    baked->Play(DeadAnimation);
    if (DeadMAt.empty()) DeadMAt.assign(3, DeadMaterial);
    if (eng::Renderer* look = renderer.Get()) look->materials = DeadMAt;
  } else {
    if (eng::Animator* animator = anim.Get()) animator->SetBool("IsDead", true);
    if (auto* skinned = gameObject()->GetComponentInChildren<eng::SkinnedRenderer>())
      skinned->SetMaterial(DeadMaterial);
  }
  // The object stays 1.5 s for the dead look, with its sequences still alive, which is why they
  // test isAlive.
  eng::Destroy(gameObject(), kRemoveAfterDeath);
}

void Soldier::SetStats(const DeckCardSoldierConfig& config, int level) {
  const float at = static_cast<float>(level);
  Damage = config.DamageCurve.Evaluate(at);
  Health = config.HPCurve.Evaluate(at);
  _attackDelay = config.SpeedCurve.Evaluate(at);
  // Half a clip before the blow and half after it: a 1.2 s clip gives 0.6 s, and the two waits in
  // the attack loops together last one clip.
  if (eng::BakedClipPlayer* baked = BakedAnimator.Get())
    AniamtionDelayDamage = baked->ClipLength(AttackAnimation) / 2.0f;
}
