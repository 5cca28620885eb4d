#pragma once
// The coin display of the menus: every frame its text is the player's coins in decimal.
#include <cstdint>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

class MoneyBarView : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> Text;  // content; none shows nothing

  void Update() override;

 private:
  // The amount written last: the text is rebuilt only when the coins change.
  std::optional<std::int64_t> shown_;
};
