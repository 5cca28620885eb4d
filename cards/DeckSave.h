#pragma once
// The loaded deck: every card's save by ID and the selected card of each card type (keyed by the
// type's class name, "DeckCardMeleeConfig" and so on).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "cards/DeckCardSave.h"
#include "cards/DeckGlobalConfig.h"

class DeckSave {
 public:
  static constexpr const char* SELECTED_SAVE = "ZQ_DeckSave_Selected_";

  std::map<std::string, std::string, std::less<>> SelectedItems;            // type -> ID; empty: none
  std::map<std::string, std::shared_ptr<DeckCardSave>, std::less<>> Cards;  // by ID

  // Reads every card of `config` in content order. A stored selection that names no card of its
  // type is dropped (warned) and the emptied key stored; a type without a selection takes its
  // first starter card, stored.
  static DeckSave Load(const DeckGlobalConfig& config);

  std::string GetSelectedItemID(std::string_view type) const;
  void SetSelectedItemID(std::string_view type, std::string_view id);
};

// The cards of the config's ConfigsDic in the order their IDs were first added to _configs.
std::vector<DeckGlobalConfig::Card> CardsInContentOrder(const DeckGlobalConfig& config);
