#pragma once
// Reader of the defence cards file (JSON under assets/defence/):
//
//   defence.json  {"templatesToCome": ["MudTrap", ...],
//                  "cards": [{"Key": "SwordPost", "Id": 0, "CardName": "...",
//                      "BoostType": "Obstacle", "Icon": "...", "Background": "...",
//                      "IsUpgrade": false, "PrefsString": "", "UpgradeLevel": 0,
//                      "IsMultiplier": false, "Template": "SwordManPost", "IsGood": false,
//                      "baseCard": "OtherKey", "Description": "...", "BoostPower": 0}, ...],
//                  "_cardsData": ["SwordPost", ...], "_defaultObstacles": [...],
//                  "_bestObstacles": [...], "_OnboardingCard": "Key"}
//
// "Key" names a card inside the file (the lists and "baseCard" refer to cards by it); "Id" is the
// card's identity in the saved keys. "BoostType" is Obstacle, Trap, DamageBoost or SpeedBoost.
// A card without a Key, a second card of one Key, an unknown BoostType and a list entry or
// baseCard naming no card are logged naming the file and the entry, and left out (an unknown
// BoostType reads as Obstacle, an unknown baseCard as none).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/CardScriptable.h"

class DefenceManager;

namespace battle {

inline constexpr const char* kDefenceFile = "defence/defence.json";

struct DefenceCards {
  struct Entry {
    std::string Key;
    std::unique_ptr<CardScriptable> Card;
  };
  std::vector<Entry> cards;  // owns every card; the lists point into it
  std::vector<CardScriptable*> cardsData;
  std::vector<CardScriptable*> defaultObstacles;
  std::vector<CardScriptable*> bestObstacles;
  CardScriptable* onboardingCard = nullptr;
  std::vector<std::string> templatesToCome;

  CardScriptable* Find(std::string_view key) const;
  std::string KeyOf(const CardScriptable* card) const;
  // Fills the manager's card lists; the manager keeps `cards` alive.
  static void ApplyTo(const std::shared_ptr<DefenceCards>& cards, DefenceManager& manager);
};

std::shared_ptr<DefenceCards> ReadDefenceCards(const nlohmann::json& root, std::string_view file);
// A missing or broken file logs an error and gives no cards.
std::shared_ptr<DefenceCards> LoadDefenceCards(std::string_view path = kDefenceFile);

}  // namespace battle
