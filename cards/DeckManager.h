#pragma once
// The player's deck for the whole run: every card's copies and level, and the selected card of
// each card type (one melee, one ranged, one weapon card). Loaded from the store when the manager
// is created; every change is written back at once. A second manager destroys its object.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/DeckCardInstance.h"
#include "cards/DeckGlobalConfig.h"
#include "cards/DeckSave.h"
#include "core/SingletonMB.h"

class DeckManager : public SingletonMB<DeckManager> {
 public:
  // Grants experience for a level-up; the experience manager fills it. Empty: no experience.
  // A world reset empties it.
  static std::function<void(int xp)> AddXP;

  std::shared_ptr<DeckGlobalConfig> Config;  // the card content; set before the object wakes
  DeckSave Save;

  void Awake() override;

  DeckGlobalConfig::Card GetSelectedCardOfType(std::string_view type) const;
  std::optional<DeckCardInstance> GetSelectedCardInstance(std::string_view type);
  // Stores the selection and raises CardEvents::OnSelectionChanged.
  void SetSelectedCardOfType(std::string_view type, std::string_view id);
  std::optional<DeckCardInstance> GetCardInstance(std::string_view id);
  // One view per card of the type (its class name), in content order.
  std::vector<DeckCardInstance> GetAllInstancesOfType(std::string_view type);
  DeckGlobalConfig::Card GetCardConfig(std::string_view id) const;
  std::shared_ptr<DeckCardSave> GetSave(std::string_view id) const;
  template <class T>
  std::shared_ptr<T> GetCardOfType(std::string_view id) const {
    return std::dynamic_pointer_cast<T>(GetCardConfig(id));
  }
  bool IsUnlocked(std::string_view id) const;
  // Adds copies; the first card collected of a type without a selection is selected, except a
  // melee card. An unknown ID is ignored.
  void CollectCards(std::string_view id, int amount);
  // True when some card has the copies and the coins for its next level-up.
  bool HasCardToUpgrade();

  // Tester tools (the tester entry "CARDS"): the first card's copies; every enabled card gets
  // `value` copies.
  int GetAllCardShard() const;
  void SetAllCardShard(int value);

 protected:
  void OnDestroySpecific() override;
};
