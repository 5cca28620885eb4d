#pragma once
// What the level pattern generator needs of a balloon it clears: a loss of health. The battle's
// balloon derives from it.
#include "platform/scene/Component.h"

class WaveBalloon : public eng::Component {
 public:
  virtual void DeductHealth(float amount) = 0;
};
