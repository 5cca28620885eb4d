/*
 * Writes a slot's number and material; a slot both selected and passed looks selected, as that is
 * tested first.
 */
#include "screens/LevelSlot.h"

#include "screens/ScreenText.h"

void LevelSlot::FillIn(bool selected, std::int64_t level, bool passed) {
  screens::SetNumber(_levelText.Get(), "", level);
  if (eng::Renderer* visual = _visual.Get())
    visual->SetMaterial(selected ? _selectMat : passed ? _passedMat : _unselectedMat);
}
