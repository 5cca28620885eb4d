// The spreadsheet import of card values.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/DeckCardMeleeConfig.h"
#include "cards/DeckCardWeaponConfig.h"
#include "cards/DeckGlobalConfig.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace {

using eng::log::Level;
using Rows = std::vector<DeckGlobalConfig::SheetCardStats>;

// Starts the soldier card with old values that differ from what the rows import, so each check can
// tell a field that was written from one that was left alone.
class CardImportTest : public ::testing::Test {
 protected:
  // Also called by hand between cases. It restores the fields of the same card object and does not
  // make a new one.
  void SetUp() override {
    eng::Engine::Reset();
    melee->ID = "Sword";
    melee->Name = "Old name";
    melee->Description = "Old text";
    melee->Rarity = Rarity::Rare;
    melee->MinLevelRequired = 4;
    melee->Disabled = true;
    // A flat curve at -1 marks "not imported": it gives -1 at any level, and no row here holds a
    // negative value.
    melee->DamageCurve = melee->HPCurve = melee->SpeedCurve = melee->AmountCurve = eng::Curve{{0.0f, -1.0f}};
  }
  void TearDown() override { eng::Engine::Reset(); }

  // Every row a soldier card reads, its curves straight (value = base + level).
  static Rows SoldierRows() {
    auto curve = [](const char* tag, int base) {
      DeckGlobalConfig::SheetCardStats row{tag, {}};
      // Levels 0 to 2 get base + level with ".5" appended, so the damage row with base 10 reads
      // "10.5", "11.5", "12.5".
      for (int i = 0; i < 3; ++i) row.stats.push_back({i, std::to_string(base + i) + ".5"});
      return row;
    };
    return {curve("damage", 10),
            curve("hp", 100),
            curve("speed", 1),
            curve("amount", 3),
            {"disabled", {}},
            {"description", {{0, "New text"}, {1, "ignored"}}},
            {"name", {{0, "New name"}}},
            {"rarity", {{0, "2"}}},
            {"minlevel", {{0, "7"}}}};
  }

  std::shared_ptr<DeckCardMeleeConfig> melee = std::make_shared<DeckCardMeleeConfig>();
};

TEST_F(CardImportTest, AFullImportSetsEveryCurveAndField) {
  // Created before the import so that the messages of the import are captured.
  eng::log::Capture log;
  EXPECT_TRUE(melee->EditorValueConfigUpdate(SoldierRows()));
  EXPECT_EQ(log.Count(Level::Error), 0);
  EXPECT_FLOAT_EQ(melee->DamageCurve.Evaluate(1.0f), 11.5f);
  // Halfway between 11.5 at level 1 and 12.5 at level 2.
  EXPECT_FLOAT_EQ(melee->DamageCurve.Evaluate(1.5f), 12.0f);  // smooth keys on a straight run
  EXPECT_FLOAT_EQ(melee->HPCurve.Evaluate(2.0f), 102.5f);
  EXPECT_FLOAT_EQ(melee->SpeedCurve.Evaluate(0.0f), 1.5f);
  // The last amount key is at level 2 and holds 3 + 2 + 0.5 = 5.5, which level 9 still returns.
  EXPECT_FLOAT_EQ(melee->AmountCurve.Evaluate(9.0f), 5.5f);  // held past the last key
  EXPECT_EQ(melee->DamageCurve.Keys().size(), 3u);           // a new curve: the old key is gone
  EXPECT_FALSE(melee->Disabled);                             // a row with no cells enables
  EXPECT_EQ(melee->Description, "New text");
  EXPECT_EQ(melee->Name, "New name");
  // The sheet stores rarity as a number, and "2" stands for Epic.
  EXPECT_EQ(melee->Rarity, Rarity::Epic);
  EXPECT_EQ(melee->MinLevelRequired, 7);
}

TEST_F(CardImportTest, TextRowsWithoutCellsLeaveTheirFieldsAndAnyDisabledCellDisables) {
  Rows rows = SoldierRows();
  for (auto& row : rows) {
    if (row.tag == "disabled") row.stats = {{0, "0"}};  // its text does not matter
    if (row.tag == "name" || row.tag == "description" || row.tag == "rarity" || row.tag == "minlevel")
      row.stats.clear();
  }
  // SetUp leaves the card disabled, so it is enabled first. Otherwise the check below would pass
  // without the import doing anything.
  melee->Disabled = false;
  // A row that is present but has no cells still counts as a success, unlike a missing row, which
  // stops the import.
  EXPECT_TRUE(melee->EditorValueConfigUpdate(rows));
  EXPECT_TRUE(melee->Disabled);
  EXPECT_EQ(melee->Name, "Old name");
  EXPECT_EQ(melee->Description, "Old text");
  EXPECT_EQ(melee->Rarity, Rarity::Rare);
  EXPECT_EQ(melee->MinLevelRequired, 4);
}

// A missing row or a bad cell stops the import there: what came before is new, the rest old.
TEST_F(CardImportTest, AMissingRowOrABadCellStopsTheImportPartWay) {
  struct Case {
    const char* what;
    const char* tag;    // the row to break
    const char* cell;   // its first cell's new text; nullptr removes the row
    const char* error;  // in the log
    // These show how far the import got: the damage curve comes before the speed curve, and the
    // name after both.
    bool damageNew, speedNew, nameNew;
  };
  // A missing "disabled" row leaves both curves new but the name old, while a bad rarity comes
  // late enough that the name is already new.
  const Case cases[] = {
      {"no speed row", "speed", nullptr, "no \"speed\" row", true, false, false},
      {"a comma decimal", "speed", "1,5", "\"speed\" cell of level 0 is not a number: \"1,5\"", true, false,
       false},
      {"text in a curve", "damage", "ten", "\"damage\" cell of level 0", false, false, false},
      {"no disabled row", "disabled", nullptr, "no \"disabled\" row", true, true, false},
      {"a rarity off the scale", "rarity", "4", "\"rarity\" cell is not a rarity", true, true, true},
      {"a fractional level", "minlevel", "2.5", "\"minlevel\" cell is not a whole number", true, true, true},
  };
  for (const Case& c : cases) {
    // The cases share one card, so without this a later case would start with values imported by
    // an earlier one.
    SetUp();
    Rows rows = SoldierRows();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      if (it->tag != c.tag) continue;
      if (c.cell) {
        // Put in front of the good cells, so the bad one is met first at level 0.
        it->stats.insert(it->stats.begin(), {0, c.cell});
      } else {
        rows.erase(it);
      }
      // Needed after the erase, which invalidates the iterator. Each tag occurs once, so there is
      // nothing more to find.
      break;
    }
    eng::log::Capture log;
    EXPECT_FALSE(melee->EditorValueConfigUpdate(rows)) << c.what;
    // Exactly one error, because the import ends at the first problem and does not go on to report
    // others.
    EXPECT_EQ(log.Count(Level::Error), 1) << c.what;
    EXPECT_TRUE(log.Contains(Level::Error, c.error)) << c.what;
    EXPECT_TRUE(log.Contains(Level::Error, "Card Sword")) << c.what;
    // The first damage cell, 10.5, means the curve was replaced, and the -1 marker means it was
    // not.
    EXPECT_EQ(melee->DamageCurve.Evaluate(0.0f), c.damageNew ? 10.5f : -1.0f) << c.what;
    EXPECT_EQ(melee->SpeedCurve.Evaluate(0.0f), c.speedNew ? 1.5f : -1.0f) << c.what;
    EXPECT_EQ(melee->Name, c.nameNew ? "New name" : "Old name") << c.what;
    EXPECT_EQ(melee->MinLevelRequired, 4) << c.what;  // the last row: never reached
  }
}

TEST(SheetNumbers, TakeDotDecimalsWholeTextsAndFiniteValuesOnly) {
  // Spaces around the number, a leading plus and an exponent are accepted.
  const std::pair<const char*, float> good[] = {
      {"1.5", 1.5f}, {" -2 ", -2.0f}, {"+0.25", 0.25f}, {"3e2", 300.0f}};
  for (const auto& [text, value] : good) {
    float out = 0;
    EXPECT_TRUE(ParseSheetFloat(text, out)) << text;
    EXPECT_EQ(out, value) << text;
  }
  for (const char* text : {"", "1,5", "1.5x", "nan", "inf", "+-1", "- 1"}) {
    // A value no text here spells, so the check below proves that a failed parse leaves the output
    // untouched.
    float out = 7;
    EXPECT_FALSE(ParseSheetFloat(text, out)) << text;
    EXPECT_EQ(out, 7.0f) << text;
  }
  int n = 0;
  EXPECT_TRUE(ParseSheetInt(" 12", n));
  EXPECT_EQ(n, 12);
  // The value is whole but the text is not a plain integer, so it is refused.
  EXPECT_FALSE(ParseSheetInt("12.0", n));
  // Beyond the 32-bit limit of 2147483647, so it must fail and not wrap around.
  EXPECT_FALSE(ParseSheetInt("99999999999", n));
}

TEST_F(CardImportTest, WeaponsImportTheirOwnRowsAndTheGlobalImportFindsTheFirstCard) {
  DeckGlobalConfig config;
  auto weapon = std::make_shared<DeckCardWeaponConfig>();
  weapon->ID = "Cannon";
  // Copied before any import, so the twin has the same ID but empty curves.
  auto twin = std::make_shared<DeckCardWeaponConfig>(*weapon);
  // The weapon must stand before its twin, because the lookup takes the first match in this order.
  config._configs = {melee, weapon, twin};

  Rows rows = SoldierRows();  // no "range" row: the weapon stops after "speed"
  eng::log::Capture log;
  EXPECT_TRUE(config.EditorValueConfigUpdate("Cannon", rows));  // found, though its import stopped
  EXPECT_TRUE(log.Contains(Level::Error, "Card Cannon: the spreadsheet has no \"range\" row"));
  EXPECT_FLOAT_EQ(weapon->DamageCurve.Evaluate(2.0f), 12.5f);
  EXPECT_TRUE(twin->DamageCurve.Empty());  // only the first card of that ID

  // Levels may leave gaps: keys at 0 and 5 are enough, and level 5 returns its own cell, 9.
  rows.push_back({"range", {{0, "4"}, {5, "9"}}});
  EXPECT_TRUE(config.EditorValueConfigUpdate("Cannon", rows));
  EXPECT_FLOAT_EQ(weapon->RangeCurve.Evaluate(5.0f), 9.0f);
  // The name is set only once the import gets past "range", so this shows that the second run went
  // through.
  EXPECT_EQ(weapon->Name, "New name");

  // The capture still holds the error about the missing range row, which would spoil the check for
  // an empty log.
  log.Clear();
  // An unknown ID is reported only by the return value, and nothing is logged.
  EXPECT_FALSE(config.EditorValueConfigUpdate("Nobody", rows));
  EXPECT_EQ(melee->Name, "Old name");  // nothing changed
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
