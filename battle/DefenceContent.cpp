/*
 * Turns the JSON description of the defence cards into one shared set that owns every card, then
 * hands its lists to the battle's manager. LoadDefenceCards parses the file and passes the root to
 * ReadDefenceCards, which first builds all cards and only then resolves the references between
 * them by key. A bad entry is logged and skipped or defaulted, so the caller gets a set, possibly
 * empty, and not a null pointer. ApplyTo comes last and copies the lists into the manager along
 * with a share of the ownership.
 */
#include "battle/DefenceContent.h"

#include <utility>

#include "battle/DefenceManager.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"

namespace battle {
namespace {

// The match is exact, including case. On an unknown name `out` is left untouched, so the card
// keeps the BoostType it was constructed with.
bool ParseBoost(const std::string& text, BoosterType& out) {
  static const std::pair<const char*, BoosterType> kNames[] = {{"Obstacle", BoosterType::Obstacle},
                                                               {"Trap", BoosterType::Trap},
                                                               {"DamageBoost", BoosterType::DamageBoost},
                                                               {"SpeedBoost", BoosterType::SpeedBoost}};
  for (const auto& [name, type] : kNames)
    if (text == name) {
      out = type;
      return true;
    }
  return false;
}

// Keeps the order of the file, and a key listed twice gives the same pointer twice. Unknown keys
// are dropped, so the list holds no null pointers.
std::vector<CardScriptable*> ReadList(const DefenceCards& cards, const eng::content::Reader& root,
                                      const char* field) {
  std::vector<CardScriptable*> list;
  for (const std::string& key : root.List<std::string>(field)) {
    if (CardScriptable* card = cards.Find(key)) {
      list.push_back(card);
    } else {
      eng::log::Error(root.Where() + ": " + field + " names the card \"" + key + "\", which does not exist");
    }
  }
  return list;
}

}  // namespace

// The returned pointer is borrowed. It stays good while more entries are added, because each card
// lives behind its own unique_ptr and does not move with the vector.
CardScriptable* DefenceCards::Find(std::string_view key) const {
  for (const Entry& entry : cards)
    if (entry.Key == key) return entry.Card.get();
  return nullptr;
}

std::string DefenceCards::KeyOf(const CardScriptable* card) const {
  for (const Entry& entry : cards)
    if (entry.Card.get() == card) return entry.Key;
  return {};
}

// The lists are copied, so the manager can sort and shrink its own without touching the content.
// The copies hold raw pointers, which is why the manager must also take a share of `cards`.
void DefenceCards::ApplyTo(const std::shared_ptr<DefenceCards>& cards, DefenceManager& manager) {
  manager.Cards = cards;
  manager._cardsData = cards->cardsData;
  manager._defaultObstacles = cards->defaultObstacles;
  manager._bestObstacles = cards->bestObstacles;
  manager._OnboardingCard = cards->onboardingCard;
  manager.TemplatesToCome = cards->templatesToCome;
}

std::shared_ptr<DefenceCards> ReadDefenceCards(const nlohmann::json& root, std::string_view file) {
  auto out = std::make_shared<DefenceCards>();
  const eng::content::Reader top(root, std::string(file));
  if (!top.Valid()) return out;
  out->templatesToCome = top.List<std::string>("templatesToCome");
  // Base cards are noted here and looked up after the loop, since a card may name a base that
  // comes later in the file.
  std::vector<std::pair<CardScriptable*, std::string>> bases;
  const std::vector<eng::content::Reader> entries = top.Objects("cards");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const eng::content::Reader& r = entries[i];
    if (!r.Valid()) continue;  // logged
    std::string key = r.String("Key", "");
    // The first card of a key wins. This check also keeps empty keys out of the set.
    if (key.empty() || out->Find(key)) {
      eng::log::Error(r.Where() + (key.empty() ? ": a card without a Key is left out"
                                               : ": a second card \"" + key + "\" is left out"));
      continue;
    }
    auto card = std::make_unique<CardScriptable>();
    card->Id = r.Int("Id", 0);
    card->CardName = r.String("CardName", "");
    const std::string boost = r.String("BoostType", "Obstacle");
    if (!ParseBoost(boost, card->BoostType))
      eng::log::Error(r.Where() + ": unknown BoostType \"" + boost + "\", read as Obstacle");
    card->Icon = r.String("Icon", "");
    card->Background = r.String("Background", "");
    card->IsUpgrade = r.Bool("IsUpgrade", false);
    card->PrefsString = r.String("PrefsString", "");
    card->UpgradeLevel = r.Int("UpgradeLevel", 0);
    card->IsMultiplier = r.Bool("IsMultiplier", false);
    card->Template = r.String("Template", "");
    card->IsGood = r.Bool("IsGood", false);
    card->Description = r.String("Description", "");
    card->BoostPower = r.Float("BoostPower", 0.0f);
    const std::string base = r.String("baseCard", "");
    // The raw pointer outlives the move below: moving the unique_ptr hands over ownership but
    // leaves the card at its address.
    if (!base.empty()) bases.emplace_back(card.get(), base);
    out->cards.push_back({std::move(key), std::move(card)});
  }
  for (auto& [card, base] : bases) {
    card->baseCard = out->Find(base);
    if (!card->baseCard)
      eng::log::Error(std::string(file) + ": card \"" + out->KeyOf(card) + "\" names the baseCard \"" + base +
                      "\", which does not exist");
  }
  out->cardsData = ReadList(*out, top, "_cardsData");
  out->defaultObstacles = ReadList(*out, top, "_defaultObstacles");
  out->bestObstacles = ReadList(*out, top, "_bestObstacles");
  const std::string onboarding = top.String("_OnboardingCard", "");
  out->onboardingCard = out->Find(onboarding);
  if (!onboarding.empty() && !out->onboardingCard)
    eng::log::Error(std::string(file) + ": _OnboardingCard names the card \"" + onboarding +
                    "\", which does not exist");
  return out;
}

std::shared_ptr<DefenceCards> LoadDefenceCards(std::string_view path) {
  const std::optional<nlohmann::json> root = eng::content::LoadJson(path);
  if (!root) return std::make_shared<DefenceCards>();  // logged
  return ReadDefenceCards(*root, path);
}

}  // namespace battle
