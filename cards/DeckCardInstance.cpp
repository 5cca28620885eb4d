/*
 * Answers what a screen asks about one card and carries out its level-up, by combining the shared
 * save with the level table in the manager's content. Copies are priced by the saved level, coins
 * and experience by the real level, so the two row look-ups differ whenever the rarity's start
 * level is above 0. The upgrade queries test for the maximum level first, and Row turns an index
 * outside the table into nullptr, so they give neutral answers when there is no manager.
 */
#include "cards/DeckCardInstance.h"

#include "cards/DeckManager.h"
#include "core/CoinMath.h"
#include "core/DataManager.h"

bool DeckCardInstance::IsSelected() const {
  return Manager && Config && Manager->Save.GetSelectedItemID(Config->CardType()) == Config->ID;
}

void DeckCardInstance::Select() const {
  if (Manager && Config) Manager->SetSelectedCardOfType(Config->CardType(), Config->ID);
}

void DeckCardInstance::AddCardsAmount(int amount) const {
  Save->SetAmount(CoinMath::ClampedSum(Save->Amount(), amount));
}

bool DeckCardInstance::IsUnlocked() const { return Save->Level() > 0 || Save->Amount() > 0; }

int DeckCardInstance::GetRealLevel() const {
  const int start = Manager && Manager->Config ? Manager->Config->StartLevel(Config->Rarity) : 0;
  return Save->Level() + start;
}

// Without content the table counts as 0 rows, so a level of 0 is already the maximum. With 10 rows
// and a start level of 3, the maximum is reached at saved level 7.
bool DeckCardInstance::IsLevelMax() const {
  const std::size_t rows = Manager && Manager->Config ? Manager->Config->Levels.size() : 0;
  return GetRealLevel() >= static_cast<int>(rows);
}

const DeckGlobalConfig::LevelConfig* DeckCardInstance::Row(int index) const {
  if (!Manager || !Manager->Config || index < 0) return nullptr;
  const auto& levels = Manager->Config->Levels;
  return static_cast<std::size_t>(index) < levels.size() ? &levels[static_cast<std::size_t>(index)] : nullptr;
}

int DeckCardInstance::UpgradeCardsNeeded() const {
  if (IsLevelMax()) return 1;
  const auto* row = Row(Save->Level());
  return row ? row->CardsNeeded : 1;
}

bool DeckCardInstance::HasEnoughCardsToUpgrade() const {
  if (IsLevelMax()) return false;
  const auto* row = Row(Save->Level());
  return row && Save->Amount() >= row->CardsNeeded;
}

int DeckCardInstance::UpgradePrice() const {
  if (IsLevelMax()) return 0;
  const auto* row = Row(GetRealLevel());
  return row ? row->Cost : 0;
}

bool DeckCardInstance::HasEnoughMoneyToUpgrade() const {
  if (IsLevelMax()) return false;
  const auto* row = Row(GetRealLevel());
  return row && DataManager::Coins() >= row->Cost;
}

// The shortfall in coins: a cost of 500 with 320 held gives 180. The affordable case leaves first,
// so the subtraction cannot go below 0.
int DeckCardInstance::MoneyNeededToUpgrade() const {
  if (IsLevelMax() || HasEnoughMoneyToUpgrade()) return 0;
  const auto* row = Row(GetRealLevel());
  return row ? row->Cost - DataManager::Coins() : 0;
}

bool DeckCardInstance::CanUpgrade() const { return HasEnoughCardsToUpgrade() && HasEnoughMoneyToUpgrade(); }

void DeckCardInstance::DoUpgrade() const {
  // Each check is true only when its row was found, so the two dereferences below rely on this
  // line.
  if (!HasEnoughCardsToUpgrade() || !HasEnoughMoneyToUpgrade()) return;
  // Both rows before anything changes: the level-up moves the card to the next rows.
  const DeckGlobalConfig::LevelConfig cards = *Row(Save->Level());
  const DeckGlobalConfig::LevelConfig real = *Row(GetRealLevel());
  Save->SetAmount(Save->Amount() - cards.CardsNeeded);
  Save->SetLevel(Save->Level() + 1);
  if (DeckManager::AddXP) DeckManager::AddXP(real.XPGiven);
  DataManager::SetCoins(DataManager::Coins() - real.Cost);
}

int DeckCardInstance::XPGainForNextLevel() const {
  if (IsLevelMax()) return 0;
  const auto* row = Row(GetRealLevel());
  return row ? row->XPGiven : 0;
}
