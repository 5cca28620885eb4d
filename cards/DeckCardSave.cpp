/*
 * Keeps one card's level and copy count in memory and mirrors them to the key-value store. Load
 * fills the fields directly, so reading writes nothing apart from the first grant to a starter
 * card. Later changes go through the setters, which update the field and then write its key.
 */
#include "cards/DeckCardSave.h"

#include <string>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"

namespace {

std::string Key(const char* prefix, const DeckGlobalConfig::Card& config) {
  return std::string(prefix).append(config ? config->ID : std::string());
}

// The stored count, or 0 (warned) when it is negative; text already reads as 0 with the store's
// own warning.
int ReadCount(const std::string& key) {
  const int value = eng::Store().GetInt(key, 0);
  if (value >= 0) return value;
  eng::log::Warning(fmt::format("Deck: {} holds {}, below 0; read as 0", key, value));
  return 0;
}

void Write(const std::string& key, int value) {
  eng::Store().SetInt(key, value);
  eng::Store().Save();
}

}  // namespace

std::shared_ptr<DeckCardSave> DeckCardSave::Load(const DeckGlobalConfig::Card& config, int maxLevel) {
  auto save = std::make_shared<DeckCardSave>();
  save->Config = config;
  const std::string levelKey = Key(LEVEL_SAVE, config);
  save->_level = ReadCount(levelKey);
  if (save->_level > maxLevel) {
    eng::log::Warning(
        fmt::format("Deck: {} holds {}, past the last level; read as {}", levelKey, save->_level, maxLevel));
    save->_level = maxLevel;
  }
  const std::string amountKey = Key(AMOUNT_SAVE, config);
  // Asked apart from the value, because a stored 0 and a missing key both read as 0: a starter
  // card whose 2 copies were spent must not be given them again.
  const bool hasAmount = eng::Store().HasKey(amountKey);
  save->_amount = ReadCount(amountKey);
  if (config && config->IsDefault && !hasAmount) save->SetAmount(kStarterAmount);
  return save;
}

void DeckCardSave::SetLevel(int value) {
  _level = value;
  Write(Key(LEVEL_SAVE, Config), value);
}

void DeckCardSave::SetAmount(int value) {
  _amount = value;
  Write(Key(AMOUNT_SAVE, Config), value);
}
