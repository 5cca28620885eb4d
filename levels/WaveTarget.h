#pragma once
// What the level pattern generator needs of an enemy unit it clears (the revive dragon and the
// cheat tools kill the released wave): a hit. The battle's enemy unit derives from it.
#include "platform/scene/Component.h"

class WaveTarget : public eng::Component {
 public:
  // Deals `damage` hit points; a killing hit is a death like any other.
  virtual void Hit(int damage, bool showhealthbar) = 0;
};
