#pragma once
// The base of every screen: an interface panel created once, kept for the whole run, and shown and
// hidden in answer to the event hubs. Hiding makes the screen's object inactive, so a screen's own
// sequences that must outlive a Hide run free or are started without stopOnDeactivate.
//
// It lives in core/ (below every screen's library) so that the cards, the screens and the flow can
// all derive from it or name it.
#include "core/ScreenType.h"
#include "platform/scene/Component.h"

class BaseScreen : public eng::Component {
 public:
  // Which kind of screen this is; content.
  ::ScreenType ScreenType = ::ScreenType::HomeScreen;

  // Make the screen's object inactive, respectively active. A derived Show that fills the screen
  // first or afterwards still ends with the screen active.
  virtual void Hide();
  virtual void Show();
};
