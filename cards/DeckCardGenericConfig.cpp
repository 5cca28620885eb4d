/*
 * Imports a card's values from spreadsheet rows and passes collected copies to the deck.
 * ImportCurve and ImportItemRows look rows up by tag through FindRow and read number cells with
 * ParseSheetFloat and ParseSheetInt. The first missing row or bad cell is logged and ends the
 * import with false. Values are stored as the rows are read, so their order decides what a stopped
 * import has already changed.
 */
#include "cards/DeckCardGenericConfig.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/Reset.h"

std::function<void(const std::string& id, int amount)> DeckCardGenericConfig::CollectCards;

namespace {

eng::ResetHook g_reset{[] { DeckCardGenericConfig::CollectCards = nullptr; }};

// Narrows the view without copying, so the result lives no longer than the caller's text. " +12 "
// becomes "12", while "+-5" keeps its plus and is then refused by from_chars.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars takes no '+'; a sign must still be followed by the number.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

}  // namespace

bool ParseSheetFloat(std::string_view text, float& out) {
  text = Trim(text);
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text, so "12abc" and "1,5" fail. from_chars accepts "inf" and
  // "nan", which isfinite turns away. `out` stays unchanged on failure.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseSheetInt(std::string_view text, int& out) {
  text = Trim(text);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "2.0" fails because parsing stops at the point, and a value too large for int fails through
  // ec.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

void DeckCardGenericConfig::Collect(int amount) {
  if (CollectCards) CollectCards(ID, amount);
}

std::vector<DeckCardGenericConfig::StatInfo> DeckCardGenericConfig::GetStats(float) const { return {}; }

std::string DeckCardGenericConfig::TypeToText() const { return {}; }

bool DeckCardGenericConfig::EditorValueConfigUpdate(const std::vector<SheetCardStats>& stats) {
  return ImportItemRows(stats);
}

// The result points into `stats`, so it is valid just as long as that vector is left unchanged.
const DeckCardGenericConfig::SheetCardStats* DeckCardGenericConfig::FindRow(
    const std::vector<SheetCardStats>& stats, std::string_view tag) const {
  for (const SheetCardStats& row : stats) {
    if (row.tag == tag) return &row;
  }
  eng::log::Error(fmt::format("Card {}: the spreadsheet has no \"{}\" row; its import stops there", ID, tag));
  return nullptr;
}

bool DeckCardGenericConfig::ImportCurve(const std::vector<SheetCardStats>& stats, std::string_view tag,
                                        eng::Curve& curve) const {
  const SheetCardStats* row = FindRow(stats, tag);
  if (!row) return false;
  // Keys are gathered aside and moved in after the last cell, so a bad cell halfway cannot leave a
  // half-filled curve. A row without cells succeeds and gives an empty curve.
  eng::Curve fresh;
  for (const SheetLevel& cell : row->stats) {
    float value = 0;
    if (!ParseSheetFloat(cell.value, value)) {
      eng::log::Error(
          fmt::format("Card {}: \"{}\" cell of level {} is not a number: \"{}\"; its import stops there", ID,
                      tag, cell.index, cell.value));
      return false;
    }
    // The level is the key's time: a cell of level 3 with "12.5" adds the key (3, 12.5).
    fresh.AddKey(static_cast<float>(cell.index), value);
  }
  curve = std::move(fresh);
  return true;
}

// Reads disabled, description, name, rarity and minlevel in that order. If "name" is missing,
// Disabled and Description already have their new values.
bool DeckCardGenericConfig::ImportItemRows(const std::vector<SheetCardStats>& stats) {
  const SheetCardStats* disabled = FindRow(stats, "disabled");
  if (!disabled) return false;
  // Any cell disables the card, whatever its text ("0" included).
  Disabled = !disabled->stats.empty();

  for (const char* tag : {"description", "name"}) {
    const SheetCardStats* row = FindRow(stats, tag);
    if (!row) return false;
    // A row without cells keeps the old text and is no error, unlike a missing row. Where there
    // are several cells, the first one counts.
    if (row->stats.empty()) continue;
    (std::string_view(tag) == "name" ? Name : Description) = row->stats.front().value;
  }

  for (const char* tag : {"rarity", "minlevel"}) {
    const SheetCardStats* row = FindRow(stats, tag);
    if (!row) return false;
    if (row->stats.empty()) continue;
    const std::string& text = row->stats.front().value;
    int value = 0;
    // The range applies to the rarity alone: "4" stops the import as a rarity, before minlevel is
    // read, but is a valid minimum level.
    const bool isRarity = std::string_view(tag) == "rarity";
    // A rarity outside the enumeration would index past every per-rarity table.
    if (!ParseSheetInt(text, value) || (isRarity && (value < 0 || value >= kRarityCount))) {
      eng::log::Error(fmt::format("Card {}: \"{}\" cell is not {}: \"{}\"; its import stops there", ID, tag,
                                  isRarity ? "a rarity from 0 to 3" : "a whole number", text));
      return false;
    }
    if (isRarity) {
      Rarity = static_cast<::Rarity>(value);
    } else {
      MinLevelRequired = value;
    }
  }
  return true;
}
