#pragma once
// What the levels need of an enemy unit: the generator clears released waves with a hit (the
// revive dragon and the cheat tools kill the released wave), and the wave progress counts units
// and looks for the nearest living one. The battle's enemy unit derives from it.
#include "platform/scene/Component.h"

class WaveTarget : public eng::Component {
 public:
  // True from the unit's start until its killing blow.
  bool IsAlive = false;

  // Deals `damage` hit points; a killing hit is a death like any other.
  virtual void Hit(float damage, bool showhealthbar) = 0;
};
