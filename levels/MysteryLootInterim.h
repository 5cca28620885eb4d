#pragma once
// Until the mystery reward's pop-up exists, a mystery reward offered in battle closes at once,
// so whoever offered it (a loss in the wave-level mode, wave progress) goes on. It listens on the
// hub like the pop-up will; remove it together with this file when the pop-up is built.
#include "platform/scene/Component.h"

class MysteryLootInterim : public eng::Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};
