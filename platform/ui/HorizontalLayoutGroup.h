#pragma once
// Children in a row, left to right (see HorizontalOrVerticalLayoutGroup).
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng::ui {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace eng::ui
