/*
 * Computes the scale from the clock rather than adding to it, so it cannot drift, and overwrites
 * whatever scale the object had.
 */
#include "screens/UIScaleWave.h"

#include <cmath>

#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

void UIScaleWave::Awake() { _text = gameObject()->GetComponent<eng::ui::Text>(); }

void UIScaleWave::Update() {
  const float s = 1.0f + _amount * std::sin(eng::Time::unscaledTime() * _speed);
  transform().localScale = glm::vec3(s);
}
