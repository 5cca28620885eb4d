#pragma once
// Children in a column, top to bottom (see HorizontalOrVerticalLayoutGroup).
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace eng::ui {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace eng::ui
