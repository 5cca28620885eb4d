/*
 * Builds the player's deck from the content and the store, and keeps the selected ID of each card
 * type the same in both. Load makes one pass over the cards: the first card of a type settles that
 * type's stored selection, and each card then gets its own save. DeckGlobalConfig::Load must have
 * run, since the ordering and the checks rely on ConfigsDic.
 */
#include "cards/DeckSave.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"

std::vector<DeckGlobalConfig::Card> CardsInContentOrder(const DeckGlobalConfig& config) {
  std::vector<DeckGlobalConfig::Card> out;
  std::set<std::string_view> seen;
  for (const DeckGlobalConfig::Card& card : config._configs) {
    // The position comes from an ID's first appearance but the card from ConfigsDic, where the
    // last duplicate wins: A, B, A gives the second A, then B.
    if (!card || !seen.insert(card->ID).second) continue;
    const auto found = config.ConfigsDic.find(card->ID);
    if (found != config.ConfigsDic.end()) out.push_back(found->second);
  }
  return out;
}

DeckSave DeckSave::Load(const DeckGlobalConfig& config) {
  DeckSave save;
  for (const DeckGlobalConfig::Card& card : CardsInContentOrder(config)) {
    const std::string type(card->CardType());
    auto selected = save.SelectedItems.find(type);
    // Later cards of the type find the entry, even one holding no ID, so a bad selection is read
    // and warned about once.
    if (selected == save.SelectedItems.end()) {
      const std::string key = std::string(SELECTED_SAVE).append(type);
      std::string id = eng::Store().GetString(key, "");
      const auto named = config.ConfigsDic.find(id);
      if (!id.empty() && (named == config.ConfigsDic.end() || named->second->CardType() != type)) {
        eng::log::Warning(fmt::format("Deck: {} names \"{}\", which is no {} card; the selection is dropped",
                                      key, id, type));
        id.clear();
        eng::Store().SetString(key, id);
        eng::Store().Save();
      }
      selected = save.SelectedItems.emplace(type, std::move(id)).first;
    }
    // Tested for each card, so the first starter card is taken even when it is not the first card
    // of its type.
    if (card->IsDefault && selected->second.empty()) save.SetSelectedItemID(type, card->ID);
    // The saved level at which the card's real level reaches the end of the level table.
    const int maxLevel =
        std::max(0, static_cast<int>(config.Levels.size()) - config.StartLevel(card->Rarity));
    // With 10 rows and a start level of 3 the cap is 7; a start level past the table gives 0, not
    // a negative cap.
    save.Cards.insert_or_assign(card->ID, DeckCardSave::Load(card, maxLevel));
  }
  return save;
}

std::string DeckSave::GetSelectedItemID(std::string_view type) const {
  const auto found = SelectedItems.find(type);
  return found == SelectedItems.end() ? std::string() : found->second;
}

void DeckSave::SetSelectedItemID(std::string_view type, std::string_view id) {
  SelectedItems.insert_or_assign(std::string(type), std::string(id));
  eng::Store().SetString(std::string(SELECTED_SAVE).append(type), id);
  eng::Store().Save();
}
