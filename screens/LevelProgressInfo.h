#pragma once
// The waves-cleared panel of the wave-level lose screen: the share of the level's waves cleared
// and their count, read each time the panel becomes visible.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class LevelProgressInfo : public eng::Component {
 public:
  eng::Handle<eng::ui::Image> _progressBar;  // content
  eng::Handle<eng::ui::Text> _WavesCompleted;

  void OnEnable() override;
};
