#include "weapons/Shooting.h"

#include "core/GameManager.h"
#include "platform/device/Input.h"
#include "weapons/Gun.h"

void Shooting::Update() {
  // After a loss the screen's taps belong to the lose screen: no more shots, no more kills paid.
  if (!GameManager::IsGameStart || GameManager::IsGameOver) return;
  if (!eng::Input::GetMouseButton(0) || eng::Input::touchCount() > 1) return;
  if (Gun* turret = gun.Get()) turret->Shoot();
}
