#pragma once
// The bow turret's trigger: every frame of a started battle that is not lost, while one finger is
// held on the screen, it asks the turret for a shot cycle (the turret runs one at a time). It
// does not look at whether aiming is allowed.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Gun;

class Shooting : public eng::Component {
 public:
  eng::Handle<Gun> gun;  // content

  void Update() override;
};
