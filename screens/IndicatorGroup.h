#pragma once
// The boss markers of one layout of the level progress bar (one group for each range of wave
// counts); a plain record of content.
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

struct IndicatorGroup {
  std::vector<eng::Handle<eng::GameObject>> _indicators;
};
