#include "screens/BottomBarCursor.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Time.h"
#include "platform/scene/GameObject.h"

void BottomBarCursor::OnButtonClicked(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= positions.size() || !positions[static_cast<std::size_t>(i)])
    return;
  slide_.Stop();
  // Plain owned: a bar hidden mid-slide still finishes it, so the cursor is not left half way.
  slide_ = StartCoroutine(Slide(i));
}

eng::Sequence BottomBarCursor::Slide(int index) {
  co_await eng::WaitEndOfFrame{};
  auto* cursor = gameObject()->GetComponent<eng::ui::RectTransform>();
  if (!cursor) co_return;
  const glm::vec2 start = cursor->position();
  float elapsed = 0.0f;
  do {
    const eng::ui::RectTransform* target = positions[static_cast<std::size_t>(index)].Get();
    if (!target) co_return;  // the tab's marker went: the cursor stays where it got to
    elapsed += eng::Time::unscaledDeltaTime() * 3.0f;
    const float x = start.x + (target->position().x - start.x) * std::min(std::sqrt(elapsed), 1.0f);
    cursor->SetPosition({x, start.y});
    co_await eng::WaitEndOfFrame{};
  } while (elapsed < 2.0f);
}
