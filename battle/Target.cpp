/*
 * Runs an enemy unit from its set-up to its removal. StartSequence finds the castle, sends the
 * unit walking and loads its stats, and Update stays idle until that is done. Contacts start fight
 * sequences, recorded in fights_ so that a pair fights once and the last fight to end resets the
 * pose and IsAttacking. AttackOncastle takes over at the gate. Hit lowers health and hands over to
 * Die, which clears IsAlive so that sleeping sequences stop at their next test, then reports the
 * death to coins, group and EnemyController.
 */
#include "battle/Target.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/DamageSource.h"
#include "core/DataManager.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIManager.h"
#include "levels/EnemiesConfiguration.h"
#include "levels/EnemyController.h"
#include "levels/LevelBalanceController.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/base/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderTweens.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace {

// What a kind has been warned of, by template name and fault, so thousands of units of one kind
// log a fault once.
std::vector<std::string>& Warned() {
  static std::vector<std::string> warned;
  return warned;
}
eng::ResetHook g_reset{[] { Warned().clear(); }};

// Whole health points, saturating instead of overflowing.
float Truncated(float value) {
  // NaN passes through clamp unchanged and has no defined int value, so it becomes 0. Otherwise
  // the fraction goes: 12.9 gives 12 and -3.7 gives -3.
  if (std::isnan(value)) return 0.0f;
  constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
  return std::trunc(std::clamp(value, -kMax, kMax));
}

int TruncatedInt(float value) { return static_cast<int>(Truncated(value)); }

bool WaveLevel() { return RemoteConfigLoader::IsWaveLevelMode(); }
bool Revamp() { return !WaveLevel() && RemoteConfigLoader::IsRevampMode(); }

// The smash reaches this far from its centre, metres.
constexpr float kSmashRadius = 30.0f;
constexpr int kSmashDamage = 1000;
// The warning in CallForPower spells this number out, so change both together.
constexpr int kHelpers = 31;
// Absolute health points, not fractions of the full health.
constexpr float kHalfDamageBelow = 40.0f;
constexpr float kFullDamageBelow = 20.0f;
constexpr float kShrunkScale = 0.29f;

}  // namespace

eng::Scene* Target::BattleScene() {
  if (eng::Scene* battle = eng::SceneManager::GetSceneByName("GamePlay")) return battle;
  return eng::SceneManager::GetActiveScene();
}

void Target::LetGo(eng::GameObject* obj) {
  if (eng::IsDestroyed(obj)) return;
  if (!eng::SceneManager::MoveGameObjectToScene(obj, BattleScene())) obj->SetParent(nullptr);
}

// The text is both the end of the logged sentence and part of the key, so it has to stay the same
// from call to call; a changing number in it would log anew each time.
void Target::WarnOnce(const char* what) const {
  std::string key = gameObject()->name;
  key.append("|").append(what);
  auto& warned = Warned();
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
  warned.push_back(key);
  eng::log::Warning(std::string("Enemy unit \"").append(gameObject()->name).append("\" ").append(what));
}

// ---- creation and start ----------------------------------------------------------------------

void Target::Awake() {
  // Room for the fights a unit usually has at once, made with the pooled unit, not in battle.
  fights_.reserve(kFightsReserved);
  // For these kinds the flag keeps SoldierFight from landing blows and Smash from running; Hit
  // does not read it, so they still lose health.
  if (_enemyType == EnemyType::Trebuchet || _enemyType == EnemyType::Cannon ||
      _enemyType == EnemyType::Cavalier)
    ShouldIgnoreDamage = true;
}

void Target::Start() {
  if (bakedAnimator) IsUsingBakedAnimator = true;
  StartCoroutine(StartSequence());
}

eng::Sequence Target::StartSequence() {
  co_await eng::WaitEndOfFrame{};
  agent = gameObject()->GetComponent<eng::NavMeshAgent>();
  IsAlive = true;
  castle = CastleContoller::Instance();
  point = castle ? castle->gameObject() : nullptr;
  eng::NavMeshAgent* walker = agent.Get();
  if (!walker) WarnOnce("has no navigation agent; it stands where it is");
  if (!canvas) WarnOnce("has no health bar; it plays without one");
  const glm::vec3 here = transform().position();
  if (eng::GameObject* goal = point.Get()) {
    if (walker) {
      walker->SetEnabled(true);  // templates keep it off, so prepared units cost the crowd nothing
      walker->SetDestination(goal->transform().position());
    }
    startingDistance = glm::distance(here, goal->transform().position());
  } else if (walker) {
    walker->SetEnabled(true);
  }
  ApplyStats();
  // Kept while the unit still hangs under its group: Die moves it away before it reports to the
  // checker.
  if (const eng::GameObject* parent = gameObject()->parent())
    GroupChecker = parent->GetComponent<EnemyGroupChecker>();
  // From here on Update may touch the speed; before this originalSpeed is not known.
  configured_ = true;
  if (ShouldSpawnOnEveryAttack && WaveLevel()) StartCoroutine(SpawnOnAttackLoop());
}

void Target::ApplyStats() {
  eng::NavMeshAgent* walker = agent.Get();
  const EnemiesConfiguration* configuration = EnemiesConfiguration::Instance();
  if (const EnemyConfig* stats = configuration ? configuration->FetchValue(_enemyType) : nullptr) {
    Damage = TruncatedInt(stats->Damage);
    health = Truncated(stats->Health);
    CoinValue = stats->CoinOnDestroy;
    if (walker) walker->speed = stats->Speed;
    const bool revampedLook = bakedAnimator && RemoteConfigLoader::EnemyVisualsRevamp.IsEnabled;
    transform().localScale = revampedLook ? glm::vec3(1.0f) : glm::vec3(stats->ScaleModifier);
  }
  if (walker && WaveLevel() && RemoteConfigLoader::SkardenLevels.DynamicSpeed) walker->speed *= 1.5f;
  // Taken after the 1.5 factor, because mud and the slow-down near the castle both reckon from it:
  // a configured 2 counts as 3 here.
  originalSpeed = walker ? walker->speed : 0.0f;

  TotalHealth = health;
  const int L = DataManager::CurrentLevel();
  // The bonus starts at L = 8 in the wave-level mode and at L = 10 in the revamp mode.
  const bool bonus = WaveLevel() ? L > 7 : (Revamp() && L + 1 > 10);
  if (WaveLevel() || Revamp()) {
    if (const LevelBalanceController* balance = LevelBalanceController::Instance()) {
      // With the bonus due, health 100 and a divisor of 4 become 125, and a difficulty factor of
      // 1.2 then makes it 150.
      const float divisor = balance->GetModifier();
      // A divisor of 0 would make the unit unkillable; the bonus is left out instead.
      if (bonus && divisor != 0.0f && std::isfinite(divisor))
        TotalHealth = TotalHealth + TotalHealth / divisor;
      TotalHealth = TotalHealth * balance->ModifyDifficulty(L + 1);
    }
  }
  // Only the current health is cut to whole points; TotalHealth keeps its fraction for the bar's
  // ratio.
  health = Truncated(TotalHealth);
}

// ---- every frame -------------------------------------------------------------------------------

void Target::Update() {
  if (!configured_) return;
  eng::NavMeshAgent* walker = agent.Get();
  if (!walker) return;
  // Mud comes first and hides the distance rule: a resistance of 0.4 means 40 percent of
  // originalSpeed.
  if (isInMud) {
    walker->speed = mudResistance_ * originalSpeed;
    return;
  }
  if (!WaveLevel() || !RemoteConfigLoader::SkardenLevels.DynamicSpeed || !walker->isOnNavMesh()) return;
  // From full speed far away down to a third of it at the castle.
  const float slowest = originalSpeed / 3.0f;
  // The remaining distance follows the path while startingDistance is a straight line, so the
  // ratio can exceed 1 and is clamped below. Halfway, an originalSpeed of 3 gives 1 + 2 * 0.5 = 2.
  const float way = startingDistance > 0.0f ? walker->remainingDistance() / startingDistance : 1.0f;
  walker->speed = slowest + (originalSpeed - slowest) * std::clamp(way, 0.0f, 1.0f);
}

void Target::OnMudEnter(float Resistance) {
  // Overlapping patches do not add up: the first resistance holds and the first exit ends it.
  if (ShouldIngoreMud || isInMud) return;
  isInMud = true;
  mudResistance_ = Resistance;
  if (eng::NavMeshAgent* walker = agent.Get()) walker->speed = mudResistance_ * originalSpeed;
}

void Target::OnMudExit() {
  if (!isInMud) return;
  isInMud = false;
  if (eng::NavMeshAgent* walker = agent.Get()) walker->speed = originalSpeed;
}

void Target::Fighting() {
  if (eng::Animator* a = anim.Get()) a->SetBool("IsReached", true);
}

// ---- poses ----------------------------------------------------------------------------------------

void Target::Shrink() {
  eng::BakedClipPlayer* baked = bakedAnimator.Get();
  if (!baked) return;
  eng::Tweens::Scale(baked->transform(), kShrunkScale, 0.0f);
  eng::Tweens::Scale(baked->transform(), kShrunkScale, 1.0f);
}

void Target::StartAttackPose() {
  if (eng::BakedClipPlayer* baked = IsUsingBakedAnimator ? bakedAnimator.Get() : nullptr) {
    baked->Play(CastleAttackIndex);
    if (SizefixOnAttack) Shrink();
  } else if (eng::Animator* a = anim.Get()) {
    a->SetBool("ShouldAttack", true);
  }
}

void Target::EndAttackPose() {
  if (eng::BakedClipPlayer* baked = IsUsingBakedAnimator ? bakedAnimator.Get() : nullptr) {
    baked->Play(0);
  } else if (eng::Animator* a = anim.Get()) {
    a->SetBool("ShouldAttack", false);
  }
}

// A tween to where it stands: navigation holds an agent whose transform was written this frame.
void Target::HoldInPlace(float seconds) {
  eng::Tweens::LocalMove(transform(), transform().localPosition, seconds);
}

// ---- contacts and fights ------------------------------------------------------------------------

void Target::OnTriggerEnter(eng::Collider* other) {
  if (eng::IsDestroyed(other)) return;
  if (other->tag() == "Soldier") {
    if (IsAttacking) return;
    Soldier* soldier = eng::FindInParents<Soldier>(other);
    if (!soldier || soldier->SoldierTypes == SoldierType::Archer) return;
    // Set here because SoldierFight sets it only in the wave-level mode. Setting it for that mode
    // too would make the fight stop at its first test.
    if (Revamp()) IsAttacking = true;
    AttackOnSoldier(soldier, nullptr);
  } else if (other->tag() == "BreakableWalls") {
    BreakableWalls* wall = eng::FindInParents<BreakableWalls>(other);
    if (!wall) return;
    // In the wave-level mode a wall fight shares the IsAttacking gate with soldier fights;
    // WallFight leaves that flag alone. Outside both modes walls are ignored.
    if (WaveLevel()) {
      AttackOnSoldier(nullptr, wall);
    } else if (Revamp()) {
      AttackOnWall(wall);
    }
  }
}

bool Target::FightRuns(const H<Soldier>& soldier, const H<BreakableWalls>& wall) const {
  // Ended fights may stay listed until TrackFight next sweeps, so a match has to be running too.
  return std::any_of(fights_.begin(), fights_.end(), [&](const Fight& f) {
    return f.run.IsRunning() && f.soldier == soldier && f.wall == wall;
  });
}

bool Target::OtherFightRuns(const H<Soldier>& soldier, const H<BreakableWalls>& wall,
                            bool soldierFightsOnly) const {
  // A fight asks this while it is still running itself, hence its own pair is left out.
  return std::any_of(fights_.begin(), fights_.end(), [&](const Fight& f) {
    return f.run.IsRunning() && !(f.soldier == soldier && f.wall == wall) &&
           (f.setsAttacking || !soldierFightsOnly);
  });
}

bool Target::TrackFight(const H<Soldier>& soldier, const H<BreakableWalls>& wall, eng::SequenceHandle run,
                        bool setsAttacking) {
  std::erase_if(fights_, [](const Fight& f) { return !f.run.IsRunning(); });
  if (!run.IsRunning()) return false;
  fights_.push_back({soldier, wall, run, setsAttacking});
  return true;
}

void Target::AttackOnSoldier(Soldier* target, BreakableWalls* wall) {
  const H<Soldier> soldier(target);
  const H<BreakableWalls> walls(wall);
  // A soldier starts this on the unit it meets as well as the unit's own contact: one fight per
  // pair, or each blow would land twice.
  if (FightRuns(soldier, walls)) return;
  TrackFight(soldier, walls, StartCoroutine(SoldierFight(soldier, walls)), true);
}

eng::Sequence Target::SoldierFight(H<Soldier> soldier, H<BreakableWalls> wall) {
  if (WaveLevel()) {
    // Returning here skips the clean-up at the end, so the fight that owns the flag keeps it.
    if (IsAttacking) co_return;
    IsAttacking = true;
  }
  StartAttackPose();
  // Either opponent may be null. A destroyed one reads as empty and counts as fallen, which ends
  // the loop.
  const auto opponentStands = [&] {
    const Soldier* s = soldier.Get();
    const BreakableWalls* w = wall.Get();
    return (s && s->isAlive) || (w && w->TotalHealth > 0.0f);
  };
  while (health > 0.0f && opponentStands() && !ShouldIgnoreDamage) {
    // Covers both waits below. The blow falls in the middle of the 0.8 s swing, so a Damage of 10
    // costs the opponent 10 points at 0.4 s, 1.2 s and so on.
    HoldInPlace(0.8f);
    co_await eng::WaitGameSeconds{0.4f};
    if (IsAlive) {  // a unit killed during the swing lands no blow
      if (Soldier* s = soldier.Get()) s->DeductDamage(Damage);
      if (BreakableWalls* w = wall.Get()) w->DeductDamage(static_cast<float>(Damage));
    }
    co_await eng::WaitGameSeconds{0.4f};
  }
  // The pose is shared: it ends only when no other fight and no attack on the castle still needs
  // it, and a dead unit keeps its death pose.
  if (IsAlive && !OtherFightRuns(soldier, wall, false) && !IsAttackingOnCastle) EndAttackPose();
  if (!OtherFightRuns(soldier, wall, true)) IsAttacking = false;
}

void Target::AttackOnWall(BreakableWalls* target) {
  const H<BreakableWalls> wall(target);
  if (FightRuns(nullptr, wall)) return;
  TrackFight(nullptr, wall, StartCoroutine(WallFight(wall)), false);
}

eng::Sequence Target::WallFight(H<BreakableWalls> wall) {
  StartAttackPose();
  while (health > 0.0f && wall && wall->TotalHealth > 0.0f) {
    HoldInPlace(0.8f);
    co_await eng::WaitGameSeconds{0.4f};
    if (BreakableWalls* w = wall.Get(); w && IsAlive) w->DeductDamage(static_cast<float>(Damage));
    co_await eng::WaitGameSeconds{0.4f};
  }
  if (IsAlive && !OtherFightRuns(nullptr, wall, false) && !IsAttackingOnCastle) EndAttackPose();
}

// ---- the gate ----------------------------------------------------------------------------------

void Target::AttackOncastle() {
  if (IsAttackingOnCastle) return;
  IsAttackingOnCastle = true;
  // The walker is off while the unit strikes, and GateAttack turns it on again once the castle has
  // fallen.
  if (eng::NavMeshAgent* walker = agent.Get()) walker->SetEnabled(false);
  StartAttackPose();
  StartCoroutine(GateAttack());
}

eng::Sequence Target::GateAttack() {
  for (;;) {
    if (!IsAlive) co_return;
    co_await eng::WaitGameSeconds{AttackAnimationTime};
    // A unit that died during the swing neither strikes nor walks on.
    if (!IsAlive) co_return;
    CastleContoller* gate = castle.Get();
    if (!gate) co_return;
    gate->DedcutHealth(static_cast<float>(Damage));
    // Tested after the blow, so a unit whose neighbours felled the castle during its swing still
    // strikes once before it goes in.
    if (gate->castleHealth > 0) continue;
    // The castle has fallen: into its court.
    if (eng::NavMeshAgent* walker = agent.Get()) walker->SetEnabled(true);
    if (eng::BakedClipPlayer* baked = IsUsingBakedAnimator ? bakedAnimator.Get() : nullptr) {
      baked->Play(AttackIndex);
      if (SizefixOnAttack) Shrink();
    } else if (eng::Animator* a = anim.Get()) {
      a->SetBool("ShouldAttack", false);
      a->Play("Idle");
    }
    co_await eng::WaitGameSeconds{0.1f};
    const CastleContoller* fallen = castle.Get();
    eng::NavMeshAgent* walker = agent.Get();
    // The unit may have died in the 0.1 s since the walker was enabled, and Die switches it off;
    // then no destination is set.
    if (fallen && walker && walker->enabled())
      if (eng::GameObject* inside = fallen->IndoorPoint.Get())
        walker->SetDestination(inside->transform().position());
    co_return;
  }
}

// ---- damage and death ------------------------------------------------------------------------------

void Target::Hit(float damage, bool showhealthbar) {
  health -= damage;
  // IsAlive lets the death run once: later hits on the corpse lower health further and change
  // nothing else.
  if (health <= 0.0f && IsAlive) {
    Die();
    return;
  }
  eng::GameObject* bar = canvas.Get();
  if (!bar || !IsAlive) return;
  bar->SetActive(showhealthbar);
  const float left = TotalHealth > 0.0f ? health / TotalHealth : 0.0f;
  if (eng::ui::Slider* slider = enemyHealth.Get()) slider->SetValue(left);
  StartCoroutine(HideBarLater());  // every hit its own: a later hit does not cancel an earlier one
  if (eng::ui::Image* tint = fill.Get()) {
    tint->SetFillAmount(left);
    // Both tests run in this order so the lower one wins: at 15 points the tint is set to
    // halfDamage, then to fullDamage.
    if (health < kHalfDamageBelow) tint->color = halfDamage;
    if (health < kFullDamageBelow) tint->color = fullDamage;
  }
}

eng::Sequence Target::HideBarLater() {
  co_await eng::WaitGameSeconds{2.0f};
  if (eng::GameObject* bar = canvas.Get()) bar->SetActive(false);
}

void Target::Die() {
  // Out of its group first, so the group's check no longer counts it.
  LetGo(gameObject());
  // Sequences that sleep now, such as fights, the gate attack and the spawn loop, see this when
  // they wake.
  IsAlive = false;
  if (eng::GameObject* bar = canvas.Get()) bar->SetActive(false);
  if (IsUsingBakedAnimator && bakedAnimator) {
    if (DeadMAt.empty()) DeadMAt.assign(3, DeadMaterial);
    if (eng::Renderer* look = renderer.Get()) look->materials = DeadMAt;
  } else if (eng::Renderer* look = renderer.Get()) {
    look->SetMaterial(DeadMaterial);
  }
  if (eng::NavMeshAgent* walker = agent.Get()) walker->SetEnabled(false);
  if (auto* box = gameObject()->GetComponent<eng::BoxCollider>()) box->SetEnabled(false);
  StartCoroutine(DeathShow());
  if (eng::SkinnedRenderer* second = enemyColorAfterDeath.Get()) second->SetMaterial(DeadMaterial);
  if (UIManager* ui = UIManager::Instance()) ui->AddCoins(CoinValue);
  if (eng::trace::Enabled()) {
    auto record = eng::trace::Begin("death");
    record["kind"] = std::string(EnemyTypeName(_enemyType));
    // The scope opened around Hit is still in force here, for instance "Soldier" for a blow or an
    // arrow.
    record["killer"] = DamageSource::Current();
    record["coins"] = CoinValue;
    eng::trace::Write(record);
  }
  // A super boss that does not spawn on attack skips this branch: its body stays for 6 s and, in
  // the wave-level mode, it calls its helpers.
  if (!IsSuperBoss || ShouldSpawnOnEveryAttack) {
    if (auto* body = gameObject()->GetComponent<eng::Rigidbody>()) eng::Destroy(body);
    if (eng::BakedClipPlayer* baked = IsUsingBakedAnimator ? bakedAnimator.Get() : nullptr) {
      baked->Play(DeadAnimationIndex);
    } else if (eng::Animator* a = anim.Get()) {
      a->SetBool("IsDead", true);
    }
  } else {
    StartCoroutine(RemoveBodyLater());
    if (WaveLevel()) StartCoroutine(CallForPower());
  }
  if (EnemyGroupChecker* group = GroupChecker.Get()) group->OnChildUpdate();
  // Last: a counted death may release the next wave at once.
  if (!IsSuperBoss && !ShouldIgnoreKill)
    if (EnemyController* progress = EnemyController::Instance()) progress->AddOneDeath();
}

// An ordinary unit is gone after 1 s of rest and 1 s of shrinking; a super boss after 5 s and 1 s.
// Its death counts at the 5 s mark, because Die leaves super bosses out.
eng::Sequence Target::DeathShow() {
  if (IsSuperBoss) {
    co_await eng::WaitGameSeconds{5.0f};
    // A super boss counts once its show is over, whatever ShouldIgnoreKill says.
    if (EnemyController* progress = EnemyController::Instance()) progress->AddOneDeath();
  } else {
    co_await eng::WaitGameSeconds{1.0f};
  }
  eng::GameObject* self = gameObject();
  eng::Tweens::Scale(transform(), 0.0f, 1.0f).OnComplete([self] { eng::Destroy(self); });
}

eng::Sequence Target::RemoveBodyLater() {
  co_await eng::WaitGameSeconds{6.0f};
  if (auto* body = gameObject()->GetComponent<eng::Rigidbody>()) eng::Destroy(body);
}

// Runs on the dead boss and has to end before DeathShow destroys it at about 6 s. The roar takes 1
// s and 31 helpers at 0.05 s take 1.55 s, so it lasts about 2.55 s.
eng::Sequence Target::CallForPower() {
  if (eng::NavMeshAgent* walker = agent.Get()) walker->SetEnabled(false);
  if (eng::Animator* a = anim.Get()) a->Play("Roar");
  co_await eng::WaitGameSeconds{1.0f};
  if (eng::Rigidbody* body = rb.Get()) body->isKinematic = true;
  if (eng::Light* light = DirectionLight.Get()) eng::RenderTweens::LightIntensity(light, 1.5f, 1.0f);
  for (int i = 0; i < kHelpers; ++i) {
    // Swept on each pass, since helpers can vanish during the waits; after this the front handle
    // is not empty.
    std::erase_if(SmallHelperList, [](const H<eng::GameObject>& h) { return !h; });
    if (SmallHelperList.empty()) {
      WarnOnce("has fewer than 31 helpers; the call for power ends early");
      break;
    }
    eng::GameObject* helper = SmallHelperList.front().Get();
    SmallHelperList.erase(SmallHelperList.begin());
    helper->SetActive(true);
    // Moved out of its parent so that it does not go when the boss's object is destroyed.
    LetGo(helper);
    co_await eng::WaitGameSeconds{0.05f};
  }
  if (eng::Rigidbody* body = rb.Get()) body->isKinematic = false;
  if (eng::Light* light = DirectionLight.Get()) eng::RenderTweens::LightIntensity(light, 1.0f, 1.0f);
  if (eng::NavMeshAgent* walker = agent.Get()) walker->SetEnabled(false);
}

// ---- the spawn-on-attack loop ---------------------------------------------------------------------

eng::Sequence Target::SpawnOnAttackLoop() {
  for (;;) {
    if (!IsAlive) co_return;
    co_await eng::WaitGameSeconds{8.0f};
    // A dead spawner's corpse stays for seconds: it neither smashes nor spawns.
    if (!IsAlive) co_return;
    if (eng::Animator* a = anim.Get()) a->SetBool("ShouldAttack", true);
    // Holds the unit where it stands from 0.45 s to 5.45 s, which outlasts the 3.4 s until the
    // smash.
    eng::Tweens::Move(transform(), transform().position(), 5.0f).SetDelay(0.45f);
    co_await eng::WaitGameSeconds{3.0f};
    if (eng::Animator* a = anim.Get()) a->SetBool("ShouldAttack", false);
    co_await eng::WaitGameSeconds{0.4f};
    if (!IsAlive) co_return;
    EventOnSpawn.Invoke(*this);
    Smash();
    SpawnGroup();
  }
}

void Target::Smash() {
  const eng::GameObject* centre = ObjectSpawnOnAttack.Get();
  if (!centre || ShouldIgnoreDamage) return;
  // One buffer serves all units, so its content counts only within this call; colliders past the
  // 512th are left out.
  static std::array<eng::Collider*, 512> hits;
  const int n = eng::Physics::OverlapSphereNonAlloc(centre->transform().position(), kSmashRadius, hits.data(),
                                                    static_cast<int>(hits.size()));
  // Once per collider: a castle with two colliders in reach takes two blows.
  for (int i = 0; i < n; ++i) {
    eng::Collider* other = hits[static_cast<std::size_t>(i)];
    if (eng::IsDestroyed(other)) continue;
    if (other->tag() == "Soldier") {
      if (Soldier* soldier = eng::FindInParents<Soldier>(other)) soldier->DeductDamage(kSmashDamage);
    } else if (other->tag() == "Castle") {
      if (CastleContoller* gate = CastleContoller::Instance())
        gate->DedcutHealth(static_cast<float>(kSmashDamage));
    }
  }
}

void Target::SpawnGroup() {
  const eng::GameObject* original = ObjectSpawnOnAttack.Get();
  if (!original) {
    WarnOnce("spawns on attack but has no ObjectSpawnOnAttack; nothing is spawned");
    return;
  }
  // The object serves twice: its name picks the template and its place is where the group appears.
  const eng::Template* groupTemplate = eng::Templates::Find(original->name);
  if (!groupTemplate) {
    WarnOnce("spawns a group that is not a registered template; nothing is spawned");
    return;
  }
  eng::GameObject* group =
      eng::Instantiate(*groupTemplate, original->transform().position(), original->transform().rotation());
  if (eng::IsDestroyed(group)) return;  // its builder failed, and said so
  LetGo(group);
  group->SetActive(true);
  // Counted per Target rather than per group, as deaths are reported unit by unit; a group of 5
  // raises the total by 5.
  const int count = static_cast<int>(group->GetComponentsInChildren<Target>(true).size());
  if (EnemyController* progress = EnemyController::Instance()) progress->AddEnemy(count);
}
