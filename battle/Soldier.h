#pragma once
// A defending soldier: what the enemy units read and strike of it. Its own fights, the soldier
// groups of deck cards and the upgrade steps come with the soldiers themselves.
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/BakedClipPlayer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

enum class SoldierType : int { SwordMan = 0, SpearMan = 1, Archer = 2, Hero = 3 };

class Soldier : public eng::Component {
 public:
  template <class T>
  using H = eng::Handle<T>;

  float Damage = 0.0f;  // content
  float Health = 0.0f;  // content, then current
  bool isAlive = true;
  H<eng::Animator> anim;  // taken from the object at start
  std::string DeadMaterial;
  int DeadAnimation = 2;
  H<eng::BakedClipPlayer> BakedAnimator;  // content, may be empty
  std::vector<std::string> DeadMAt;
  H<eng::Renderer> renderer;
  SoldierType SoldierTypes = SoldierType::SwordMan;

  void Start() override;

  // Wounds the soldier; at 0 or below it dies, shows its dead look and goes 1.5 s later.
  void DeductDamage(int Damage);
};
