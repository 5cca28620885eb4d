/*
 * Fills the panel from the level generator at each activation, counting the current wave as not
 * yet cleared: in wave 4 of 10 the bar stands at 0.3 and the text ends in 3.
 */
#include "screens/LevelProgressInfo.h"

#include "levels/LevelPatternGenerator.h"
#include "screens/ScreenText.h"

void LevelProgressInfo::OnEnable() {
  const LevelPatternGenerator* generator = LevelPatternGenerator::Instance();
  const int w = generator ? generator->currentWave : 0;
  const int n = generator ? generator->TotalWaves() : 0;
  if (eng::ui::Image* bar = _progressBar.Get())
    bar->SetFillAmount(n > 0 ? static_cast<float>(w - 1) / static_cast<float>(n) : 0.0f);
  screens::SetNumber(_WavesCompleted.Get(), "Waves Cleared: ", static_cast<long long>(w) - 1);
}
