#pragma once
// The marker under the selected tab of the bottom bar. A tab's tap slides it to that tab's entry
// of `positions`: each frame elapsed += real frame time x 3 and x = x0 + (target x - x0) x
// min(sqrt(elapsed), 1), the target's x read anew each frame, y kept. It reaches the target after
// 1/3 s and the slide ends after 2/3 s. The slide runs on real time, so a paused game slides too.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Sequence.h"
#include "platform/ui/RectTransform.h"

class BottomBarCursor : public eng::Component {
 public:
  // Where the cursor stops under each tab, one per tab in tab order; content.
  std::vector<eng::Handle<eng::ui::RectTransform>> positions;

  // Bound to tab i's button: stops a running slide and starts one towards entry i. An index
  // outside the list (a negative one too), an absent entry, or a cursor without positions
  // leaves the cursor where it is.
  void OnButtonClicked(int i);

  bool sliding() const { return slide_.IsRunning(); }

 private:
  eng::Sequence Slide(int index);

  eng::SequenceHandle slide_;
};
