/*
 * Spins its object by multiplying a small per-frame rotation onto the local one.
 */
#include "screens/AxisRotate.h"

#include "platform/base/Time.h"
#include "platform/scene/Transform.h"

void AxisRotate::Update() {
  eng::Transform& tr = transform();
  tr.localRotation =
      tr.localRotation * eng::Transform::FromEuler(eulerAngles * speed * eng::Time::deltaTime());
}
