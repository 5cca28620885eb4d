#pragma once
// A card: an item that chests can give, of one concrete kind (melee group, ranged group, weapon).
// The concrete class is the card's type; its class name is the type's key (CardType()), saved by
// the deck, so the names are fixed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardItem.h"

class DeckCardGenericConfig : public ItemConfig {
 public:
  enum class StatsType : int { Damage = 0, HP = 1, Speed = 2, Amount = 3, Range = 4 };

  struct StatInfo {
    DeckCardGenericConfig::StatsType StatsType = DeckCardGenericConfig::StatsType::Damage;
    float CurrentValue = 0;
    float NextValue = 0;
    std::string ToolTip;
  };

  // One spreadsheet cell: the level it belongs to and its text.
  struct SheetLevel {
    int index = 0;
    std::string value;
  };
  // One spreadsheet row of one card.
  struct SheetCardStats {
    std::string tag;
    std::vector<SheetLevel> stats;
  };

  // Where Collect hands the copies: the deck fills it (DeckManager.CollectCards(ID, amount)) and
  // empties it when it goes; empty, Collect does nothing. A world reset empties it.
  static std::function<void(const std::string& id, int amount)> CollectCards;

  bool IsDefault = false;  // a starter card

  void Collect(int amount) override;
  // The displayed stats at a real level, with their values one level up; none for the base.
  virtual std::vector<StatInfo> GetStats(float level) const;
  // The type's label; empty for the base and soldier kinds.
  virtual std::string TypeToText() const;
  // Imports the card's values from spreadsheet rows. False when it stopped at a missing row or a
  // bad cell (logged; the rows read before keep their new values, the rest their old ones).
  virtual bool EditorValueConfigUpdate(const std::vector<SheetCardStats>& stats);

  // The class name of the concrete kind: "DeckCardMeleeConfig", "DeckCardRangeConfig", ...
  virtual std::string_view CardType() const { return "DeckCardGenericConfig"; }

 protected:
  // The first row with `tag`, or nullptr after logging that the import stops there.
  const SheetCardStats* FindRow(const std::vector<SheetCardStats>& stats, std::string_view tag) const;
  // A new curve from every cell of the row (a key at each index with smooth tangents); false,
  // logged, leaving `curve` unchanged when the row is missing or a cell is not a number.
  bool ImportCurve(const std::vector<SheetCardStats>& stats, std::string_view tag, eng::Curve& curve) const;
  // The rows every card imports, after its kind's curves.
  bool ImportItemRows(const std::vector<SheetCardStats>& stats);
};

// Number texts from the spreadsheet, read the same whatever the machine's locale: an optional
// sign, digits, an optional '.' fraction and exponent; blanks around are allowed.
bool ParseSheetFloat(std::string_view text, float& out);
bool ParseSheetInt(std::string_view text, int& out);
