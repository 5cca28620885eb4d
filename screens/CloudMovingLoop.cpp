#include "screens/CloudMovingLoop.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

void CloudMovingLoop::OnEnable() {
  if (!PlayOnEnable) return;
  Stop();
  Arrow();
}

void CloudMovingLoop::OnDestroy() { Stop(); }

// The loop runs for ever: a replay that left it running would stack a second endless drift on
// the same position.
void CloudMovingLoop::Stop() {
  sequence.Kill();
  loop_.Kill();
}

void CloudMovingLoop::Arrow() {
  Stop();
  eng::Transform& tr = transform();
  tr.localScale = glm::vec3(1.0f, 1.5f, 1.0f);
  tr.localPosition = StartPosition;
  sequence = eng::Tweens::Sequence(gameObject()).SetUpdate(true).AppendCallback([this] {
    loop_ = eng::Tweens::LocalMove(transform(), EndPosition, MoveDuration)
                .SetDelay(Delay)
                .SetLoops(-1, eng::LoopType::Restart)
                .SetUpdate(true);
  });
}
