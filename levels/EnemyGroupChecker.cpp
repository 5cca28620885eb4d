#include "levels/EnemyGroupChecker.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

void EnemyGroupChecker::Start() {
  // Catches groups emptied without a dying unit telling them (units destroyed or moved away).
  StartCoroutine([this]() -> eng::Sequence {
    while (Alive) {
      co_await eng::WaitGameSeconds{2.0f};
      OnChildUpdate();
    }
  });
}

void EnemyGroupChecker::OnChildUpdate() {
  if (InLoop) return;
  InLoop = true;
  if (Alive && gameObject()->childCount() == 0) {
    Alive = false;
    eng::Destroy(gameObject());
  }
  InLoop = false;
}
