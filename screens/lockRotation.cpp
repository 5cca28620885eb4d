/*
 * Builds one angle vector a frame, taking each axis from the recorded start or the current reading
 * according to its lock flag.
 */
#include "screens/lockRotation.h"

#include "platform/scene/Transform.h"

void lockRotation::Start() { startRotation = transform().eulerAngles(); }

void lockRotation::LateUpdate() {
  newRotation = transform().eulerAngles();
  transform().SetEulerAngles({lockX ? startRotation.x : newRotation.x,
                              lockY ? startRotation.y : newRotation.y,
                              lockZ ? startRotation.z : newRotation.z});
}
