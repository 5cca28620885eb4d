#pragma once
// The battle's level progress bar on the gameplay screen: the share of the wave's enemies
// defeated (the whole level's waves in the wave-level mode), the level and the next level, and
// the boss markers of the layout that fits the level's wave count. Every widget is content and
// any one left unset is skipped.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/IndicatorGroup.h"

class LevelProgressBar : public eng::Component {
 public:
  template <class T>
  using H = eng::Handle<T>;

  H<eng::ui::Slider> _slider;  // 0..1
  H<eng::ui::Text> _currentLevel;
  H<eng::ui::Text> _nextLevel;
  H<eng::ui::RectTransform> _barParent;
  H<eng::ui::RectTransform> _progressIndicator;  // the moving marker
  // By wave count: up to 5 waves, 6 to 10, more than 10. A count beyond the groups authored
  // uses the last one (warned).
  std::vector<IndicatorGroup> _bossIndicators;

  // The wave-level mode's bar height, in canvas units, and the marker's growth there.
  static constexpr float kWaveLevelBarHeight = 40.0f;
  static constexpr float kWaveLevelMarkerScale = 1.5f;

  void Awake() override;
  void OnDestroy() override;

  // The slider at defeated / total of the released wave; in the wave-level mode that share of
  // the current wave's slice of the whole level.
  void RefreshBar(int defeated, int total);
  // The layout for the level: the bar's height and boss markers, the level texts, the slider at 0.
  void Reset();

 private:
  void SetBarHeight();
};
