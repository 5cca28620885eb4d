#pragma once
// One level's place on the map path: its number in the world and one of three looks.
#include <cstdint>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

class LevelSlot : public eng::Component {
 public:
  eng::Handle<eng::ui::Text> _levelText;  // content: the number over the slot
  eng::Handle<eng::Renderer> _visual;     // content: the slot's shape
  // Material names (see eng::Materials) of the three looks.
  std::string _selectMat;
  std::string _unselectedMat;
  std::string _passedMat;

  // Writes the level (one-based, as shown) and picks the look: selected, else passed, else
  // unselected. Levels are 64-bit so a stored level at the top of the 32-bit range still shows.
  void FillIn(bool selected, std::int64_t level, bool passed);
};
