#pragma once
// The player's coins on the gameplay screen, rewritten whenever they change.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

class CoinCounter : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> _counter;  // content

  void Awake() override;
  void OnDestroy() override;
  // Writes the stored coins into the counter.
  void Refresh();
};
