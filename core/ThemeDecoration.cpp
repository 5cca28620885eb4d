#include "core/ThemeDecoration.h"

#include "core/GameManager.h"
#include "platform/scene/World.h"

ThemeDecoration* ThemeDecoration::Find(int number) {
  for (ThemeDecoration* d : eng::FindObjectsOfType<ThemeDecoration>(true))
    if (d->Number == number) return d;
  return nullptr;
}

void ThemeDecoration::Awake() {
  ThemeDecoration* first = Find(Number);
  if (first != this) {  // a second one of this theme
    eng::Destroy(gameObject());
    return;
  }
  eng::DontDestroyOnLoad(gameObject());
  // A decoration made before any battle has nothing to compare with; the battle rechecks it.
  if (GameManager::Instance()) Recheck();
}

void ThemeDecoration::Recheck() {
  GameManager* manager = GameManager::Instance();
  if (manager && manager->Theme != Number) eng::Destroy(gameObject());
}
