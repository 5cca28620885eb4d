/*
 * Fills a card's widgets from its content and passes a tap on. Init stores the data and the action
 * that OnClick uses later. In the wave-level mode Init leaves the background alone and SetRv
 * chooses it, so a view there needs both calls.
 */
#include "cards/Card.h"

#include <utility>

#include "cards/CardScriptable.h"
#include "cards/DefenceHooks.h"
#include "core/RemoteConfigLoader.h"
#include "platform/base/Log.h"

void Card::Init(CardScriptable* data, std::function<void(Card*)> onSelected) {
  if (!data) {
    eng::log::Warning(
        std::string("Card \"").append(gameObject()->name).append("\" was given no card to show"));
    return;
  }
  // An empty action replaces the old one too, so a reused view does not run its previous action.
  _cardSelected = std::move(onSelected);
  cardData = data;
  if (_nameText) _nameText->text = data->CardName;
  if (!RemoteConfigLoader::IsWaveLevelMode() && _backgroundImage) _backgroundImage->sprite = data->Background;
  if (_icon) _icon->sprite = data->Icon;

  // The first match wins: a multiplier that is also an upgrade shows "+". With no match the text
  // is cleared and the frame hidden, so nothing of an earlier card stays.
  std::string extra;
  bool framed = true;
  if (data->IsMultiplier) {
    extra = "+";
  } else if (data->IsUpgrade) {
    extra = std::string("等级 ").append(std::to_string(data->UpgradeLevel));
  } else if (!data->Description.empty()) {
    extra = data->Description;
  } else {
    framed = false;
  }
  if (_additionalText) _additionalText->text = std::move(extra);
  if (_levelObject) _levelObject->SetActive(framed);
}

void Card::SetRv(bool isRv) {
  _isRv = isRv;
  if (_rvObject) _rvObject->SetActive(isRv);
  if (RemoteConfigLoader::IsWaveLevelMode() && _backgroundImage)
    _backgroundImage->sprite = isRv ? _RVBackground : _NormalBackground;
}

// Unlike SetRv, this works in either mode and leaves _isRv and the badge as they are.
void Card::IsSpecial(bool isGood) {
  if (_backgroundImage) _backgroundImage->sprite = isGood ? _RVBackground : _NormalBackground;
}

void Card::OnClick() {
  if (!RemoteConfigLoader::IsWaveLevelMode()) DefenceHooks::SelectCard(cardData, gameObject());
  // The action may give this view a new card and action; it runs from a copy.
  if (_cardSelected) {
    const std::function<void(Card*)> selected = _cardSelected;
    selected(this);
  }
}
