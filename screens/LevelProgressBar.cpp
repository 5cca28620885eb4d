/*
 * Turns defeat counts into a slider position and lays the bar out again whenever the main menu or
 * the game interface is announced. Awake ties Reset to those two events and RefreshBar to enemy
 * defeats, and OnDestroy releases the same three subscriptions. Reset puts the slider at 0 and
 * RefreshBar moves it from there. The wave count and the current wave are read from the generator
 * at each call, so no copy here can go stale.
 */
#include "screens/LevelProgressBar.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DataManager.h"
#include "core/GameEvents.h"
#include "core/RemoteConfigLoader.h"
#include "core/UIEvents.h"
#include "levels/LevelPatternGenerator.h"
#include "platform/base/Log.h"
#include "screens/ScreenText.h"

namespace {
void ShowGroup(const IndicatorGroup& group, bool shown) {
  for (const auto& indicator : group._indicators)
    if (eng::GameObject* go = indicator.Get()) go->SetActive(shown);
}
}  // namespace

void LevelProgressBar::Awake() {
  UIEvents::OnMainMenuShow.Subscribe(this, &LevelProgressBar::Reset);
  UIEvents::OnGameUIShow.Subscribe(this, &LevelProgressBar::Reset);
  GameEvents::OnEnemyDefeated.Subscribe(this, &LevelProgressBar::RefreshBar);
  if (RemoteConfigLoader::IsWaveLevelMode()) {
    SetBarHeight();
    // This multiplies the size in place, so it belongs in Awake: repeated in Reset, the marker
    // would grow by another 1.5 times at every showing.
    if (eng::ui::RectTransform* marker = _progressIndicator.Get()) marker->sizeDelta *= kWaveLevelMarkerScale;
  }
}

void LevelProgressBar::OnDestroy() {
  UIEvents::OnMainMenuShow.Unsubscribe(this, &LevelProgressBar::Reset);
  UIEvents::OnGameUIShow.Unsubscribe(this, &LevelProgressBar::Reset);
  GameEvents::OnEnemyDefeated.Unsubscribe(this, &LevelProgressBar::RefreshBar);
}

void LevelProgressBar::SetBarHeight() {
  if (eng::ui::RectTransform* bar = _barParent.Get()) bar->sizeDelta.y = kWaveLevelBarHeight;
}

void LevelProgressBar::RefreshBar(int defeated, int total) {
  // An empty wave reads as none defeated rather than a division by zero.
  float p = total > 0 ? static_cast<float>(defeated) / static_cast<float>(total) : 0.0f;
  if (RemoteConfigLoader::IsWaveLevelMode()) {
    const LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
    const int n = generator ? generator->TotalWaves() : 0;
    // Without a generator or waves, p stays the plain share of the wave, which also avoids
    // dividing by a zero wave count.
    if (n > 0) {
      const float w = static_cast<float>(generator->currentWave);
      const float waves = static_cast<float>(n);
      // Wave w of n covers the slice from (w - 1) / n to w / n. In wave 3 of 5 with 4 of 8 enemies
      // defeated, p is 0.5 and start 0.4, so the bar stands at 0.4 + 0.5 * (0.6 - 0.4) = 0.5. The
      // clamp keeps p inside its slice.
      const float start = (w - 1.0f) / waves;
      p = start + std::clamp(p, 0.0f, 1.0f) * (w / waves - start);
    }
  }
  if (eng::ui::Slider* slider = _slider.Get()) slider->SetValue(p);
}

void LevelProgressBar::Reset() {
  // Every group is hidden first, in each mode, so markers from an earlier layout cannot stay
  // beside the new ones.
  for (const IndicatorGroup& group : _bossIndicators) ShowGroup(group, false);
  if (RemoteConfigLoader::IsWaveLevelMode()) {
    SetBarHeight();
    const LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
    const int waves = generator ? generator->TotalWaves() : 0;
    const std::size_t wanted = waves <= 5 ? 0 : waves <= 10 ? 1 : 2;
    // The size must not be zero here, because size() - 1 below is unsigned and would wrap. With
    // two groups, 12 waves want group 2 and get group 1.
    if (!_bossIndicators.empty()) {
      std::size_t index = wanted;
      if (index >= _bossIndicators.size()) {
        index = _bossIndicators.size() - 1;
        eng::log::Warning(std::string("LevelProgressBar on \"")
                              .append(gameObject()->name)
                              .append("\": no indicator group ")
                              .append(std::to_string(wanted))
                              .append("; the last one is shown"));
      }
      ShowGroup(_bossIndicators[index], true);
    }
  }
  // In 64 bits: a stored level at the top of the 32-bit range still shows the next numbers.
  const std::int64_t level = DataManager::CurrentLevel();
  screens::SetNumber(_currentLevel.Get(), "", level + 1);
  screens::SetNumber(_nextLevel.Get(), "", level + 2);
  if (eng::ui::Slider* slider = _slider.Get()) slider->SetValue(0.0f);
}
