/*
 * Adds to a stored angle instead of reading the rotation back, so x and z stay as they were at the
 * start.
 */
#include "screens/Rotate.h"

#include "platform/base/Time.h"
#include "platform/scene/Transform.h"

namespace {
constexpr float kDegreesPerSecond = 100.0f;
}

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  angle.y += kDegreesPerSecond * eng::Time::deltaTime();
  transform().SetEulerAngles(angle);
}
