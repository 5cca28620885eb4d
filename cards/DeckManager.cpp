/*
 * Owns the deck for the run: Awake loads the content, then the save built from it, and installs
 * the hook through which collected cards reach CollectCards. Card queries join the config and the
 * save of one ID into a view that points back here, so an upgrade or selection made on a view
 * changes the deck itself. Selections are stored first and announced by an event afterwards.
 */
#include "cards/DeckManager.h"

#include "core/CardEvents.h"
#include "core/CoinMath.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/scene/World.h"

std::function<void(int xp)> DeckManager::AddXP;

namespace {

eng::ResetHook g_reset{[] { DeckManager::AddXP = nullptr; }};

constexpr std::string_view kMeleeType = "DeckCardMeleeConfig";

}  // namespace

void DeckManager::Awake() {
  // A duplicate leaves before it touches the save or the hook, so the first manager's state stays
  // in force.
  if (Instance() != this) {
    eng::Destroy(gameObject());
    return;
  }
  eng::DontDestroyOnLoad(gameObject());
  if (!Config) {
    eng::log::Error("DeckManager: no card content; the deck is empty");
    Config = std::make_shared<DeckGlobalConfig>();
  }
  // Has to come before DeckSave::Load, which reads the ConfigsDic, Levels and start levels filled
  // here.
  Config->Load();
  Save = DeckSave::Load(*Config);

  // Captures nothing and looks the manager up at each call, so the hook cannot hold a pointer to a
  // destroyed one.
  DeckCardGenericConfig::CollectCards = [](const std::string& id, int amount) {
    if (DeckManager* manager = Instance()) manager->CollectCards(id, amount);
  };
}

// A duplicate destroyed while another manager is current leaves the hook in place, because it
// serves that other manager.
void DeckManager::OnDestroySpecific() {
  // The hook finds the manager through Instance(), so it stays harmless for the next one.
  if (Instance() == this || !Instance()) DeckCardGenericConfig::CollectCards = nullptr;
}

DeckGlobalConfig::Card DeckManager::GetSelectedCardOfType(std::string_view type) const {
  return GetCardConfig(Save.GetSelectedItemID(type));
}

std::optional<DeckCardInstance> DeckManager::GetSelectedCardInstance(std::string_view type) {
  const std::string id = Save.GetSelectedItemID(type);
  if (id.empty()) return std::nullopt;
  return GetCardInstance(id);
}

void DeckManager::SetSelectedCardOfType(std::string_view type, std::string_view id) {
  Save.SetSelectedItemID(type, id);
  CardEvents::ShowOnSelectionChanged();
}

std::optional<DeckCardInstance> DeckManager::GetCardInstance(std::string_view id) {
  DeckGlobalConfig::Card config = GetCardConfig(id);
  std::shared_ptr<DeckCardSave> save = GetSave(id);
  // Both halves are required, so a view made here has a non-null Config and Save, which its
  // methods dereference.
  if (!config || !save) return std::nullopt;
  return DeckCardInstance{std::move(config), std::move(save), this};
}

std::vector<DeckCardInstance> DeckManager::GetAllInstancesOfType(std::string_view type) {
  std::vector<DeckCardInstance> out;
  if (!Config) return out;
  for (const DeckGlobalConfig::Card& card : CardsInContentOrder(*Config)) {
    if (card->CardType() != type) continue;
    if (auto instance = GetCardInstance(card->ID)) out.push_back(std::move(*instance));
  }
  return out;
}

DeckGlobalConfig::Card DeckManager::GetCardConfig(std::string_view id) const {
  if (!Config) return nullptr;
  const auto found = Config->ConfigsDic.find(id);
  return found == Config->ConfigsDic.end() ? nullptr : found->second;
}

std::shared_ptr<DeckCardSave> DeckManager::GetSave(std::string_view id) const {
  const auto found = Save.Cards.find(id);
  return found == Save.Cards.end() ? nullptr : found->second;
}

bool DeckManager::IsUnlocked(std::string_view id) const {
  const auto save = GetSave(id);
  return save && (save->Level() > 0 || save->Amount() > 0);
}

void DeckManager::CollectCards(std::string_view id, int amount) {
  const auto save = GetSave(id);
  if (!save || !save->Config) return;
  save->SetAmount(CoinMath::ClampedSum(save->Amount(), amount));
  const std::string_view type = save->Config->CardType();
  // Tested after the copies are added, so listeners told of the new selection already find the
  // card's amount stored.
  if (Save.GetSelectedItemID(type).empty() && type != kMeleeType)
    SetSelectedCardOfType(type, save->Config->ID);
}

bool DeckManager::HasCardToUpgrade() {
  if (!Config) return false;
  // Copies and coins must suffice for the same card. Each card is weighed against the full coin
  // balance, so true does not mean that several upgrades can be paid for together.
  for (const DeckGlobalConfig::Card& card : CardsInContentOrder(*Config)) {
    const auto instance = GetCardInstance(card->ID);
    if (instance && instance->HasEnoughCardsToUpgrade() && instance->HasEnoughMoneyToUpgrade()) return true;
  }
  return false;
}

// Gives 0 when the content, its first entry or that card's save is absent.
int DeckManager::GetAllCardShard() const {
  if (!Config || Config->_configs.empty() || !Config->_configs.front()) return 0;
  const auto save = GetSave(Config->_configs.front()->ID);
  return save ? save->Amount() : 0;
}

// Replaces the amounts rather than adding to them, and leaves levels alone. Each enabled card goes
// through SetAmount and so writes to the store separately.
void DeckManager::SetAllCardShard(int value) {
  for (const auto& [id, save] : Save.Cards) {
    if (save->Config && !save->Config->Disabled) save->SetAmount(value);
  }
}
