#pragma once
// The view of one offered defence card: name, icon, background, an additional text in a frame, and
// the badge of the special card. The defence manager places views of its own (Init without an
// action); the booster screen, the win screen and the card animation fill theirs. A tap calls
// OnClick (the builder binds the view's button to it).
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class CardScriptable;

class Card : public eng::Component {
 public:
  template <class T>
  using H = eng::Handle<T>;

  // ---- content: any widget left unset is skipped -----------------------------------------
  H<eng::ui::Text> _nameText;
  H<eng::ui::Image> _backgroundImage;
  H<eng::ui::Image> _icon;
  H<eng::ui::Text> _additionalText;
  H<eng::GameObject> _rvObject;     // the special card's badge
  H<eng::GameObject> _levelObject;  // the frame of the additional text
  std::string _RVBackground;        // sprite names
  std::string _NormalBackground;

  // ---- state -----------------------------------------------------------------------------
  bool _isRv = false;                  // this view shows the special card
  CardScriptable* cardData = nullptr;  // content; outlives the view
  std::function<void(Card*)> _cardSelected;

  // Fills the view from `data` (nullptr: logged, the view is left as it was) and remembers
  // onSelected (may be empty).
  void Init(CardScriptable* data, std::function<void(Card*)> onSelected);
  // Marks or unmarks the view as the special card; in the wave-level mode also swaps the
  // background.
  void SetRv(bool isRv);
  // The special (isGood) or the normal background.
  void IsSpecial(bool isGood);
  // The player taps the card: outside the wave-level mode the defence manager applies it at
  // once; then the remembered action, if any, runs with this view.
  void OnClick();
};
