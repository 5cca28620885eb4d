#include "screens/LevelSlot.h"

void LevelSlot::FillIn(bool selected, std::int64_t level, bool passed) {
  if (eng::ui::Text* text = _levelText.Get()) text->text = std::to_string(level);
  if (eng::Renderer* visual = _visual.Get())
    visual->SetMaterial(selected ? _selectMat : passed ? _passedMat : _unselectedMat);
}
