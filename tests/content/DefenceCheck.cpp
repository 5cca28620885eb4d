/*
 * Loads the defence cards and the deck cards from an assets folder and turns every broken rule
 * into a line of text. What the reader logged about the defence file comes first, then a series of
 * passes over the loaded cards adds to the same problem list. FindPosts has to run before Upgrades
 * and FirstOffer, which read the posts and templates it collects. FindPosts and Groups instantiate
 * registered templates to look inside them and destroy each piece again, so the game's templates
 * must be registered beforehand.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ContentCheck.h"
#include "battle/CardSoldierGroup.h"
#include "battle/DefenceContent.h"
#include "battle/Soldier.h"
#include "battle/SoldierUpgradation.h"
#include "cards/CardContent.h"
#include "cards/DeckCardSoldierConfig.h"
#include "platform/base/Log.h"
#include "platform/data/Content.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;

// The pieces of the traps and static weapons, and the card weapons, come with later issues; a
// card may name one of these (the file's own list says which) and is not offered until it exists.
const std::set<std::string, std::less<>> kPiecesStillToCome{
    "MudTrap",          "FireBox",         "RockFallTrap",    "WoodSprings",       "MachineGun",
    "MultiArrowTarget", "Weapon_Catapult", "Weapon_Ballista", "Weapon_FireCannon", "Weapon_Lightning",
};

// Goes by BoostType and not by a missing template, which lets Boosters catch a booster that names
// one.
bool IsBooster(const CardScriptable& card) {
  return card.BoostType == BoosterType::DamageBoost || card.BoostType == BoosterType::SpeedBoost;
}

// The lengths of a soldier post's three step lists. FindPosts fills them by position, so the order
// of the fields matters.
struct Post {
  std::size_t levels = 0, scales = 0, materials = 0;
};

// Good for one run: Run fills the members and moves the problem list out at the end.
class DefenceChecker {
 public:
  explicit DefenceChecker(const fs::path& assets) : assets_(assets) {}

  std::vector<std::string> Run() {
    {
      // Has to exist before the loads to catch what the readers log. The block ends the capture
      // before the rules run, so later log lines are not taken for reader faults.
      const eng::log::Capture log;
      eng::content::SetAssetsDir(assets_);
      cards_ = battle::LoadDefenceCards(file_);
      deck_ = cards::LoadCards();
      // The assets folder is a global setting. It is cleared as soon as both loads are done, so
      // later reads are not pointed at the folder under test.
      eng::content::SetAssetsDir({});
      // Keeps what is above Info and mentions the defence file. Complaints about the deck cards
      // are captured too but dropped here, since CheckCards covers that file. The text already
      // names the file, so it is not passed through Add.
      for (const eng::log::Entry& line : log.Entries())
        if (line.level != eng::log::Level::Info && line.text.find(file_) != std::string::npos)
          problems_.push_back(line.text);
    }
    Templates();
    Ids();
    Bases();
    FindPosts();
    Upgrades();
    Boosters();
    Pools();
    FirstOffer();
    Groups();
    return std::move(problems_);
  }

 private:
  void Add(std::string text) { problems_.push_back(fmt::format("{}: {}", file_, text)); }
  std::string Name(const CardScriptable* card) const {
    return fmt::format("card \"{}\" (Id {})", cards_->KeyOf(card), card->Id);
  }
  // A card without a template is not pending: it has nothing to wait for and so counts as
  // offerable.
  bool Pending(const CardScriptable& card) const {
    return !card.Template.empty() && !eng::Templates::Find(card.Template);
  }
  bool OfferableNow(const CardScriptable& card) const { return !Pending(card); }

  // Checks both directions. A name on the file's list must be a known piece still to come, and an
  // unregistered template must be on that list. A misspelt template is therefore reported even if
  // the same misspelling was added to the list.
  void Templates() {
    for (const std::string& name : cards_->templatesToCome)
      if (!kPiecesStillToCome.contains(name))
        Add(fmt::format("templatesToCome names \"{}\", which is no template still to come", name));
    for (const auto& entry : cards_->cards) {
      const CardScriptable& card = *entry.Card;
      if (!Pending(card)) continue;
      const auto& toCome = cards_->templatesToCome;
      if (std::find(toCome.begin(), toCome.end(), card.Template) == toCome.end())
        Add(fmt::format("{}: no template named \"{}\"", Name(&card), card.Template));
    }
  }

  void Ids() {
    const std::pair<const char*, const std::vector<CardScriptable*>*> lists[] = {
        {"_cardsData", &cards_->cardsData},
        {"_defaultObstacles", &cards_->defaultObstacles},
        {"_bestObstacles", &cards_->bestObstacles}};
    for (const auto& [name, list] : lists) {
      // A new set for each list: an Id may appear in two lists, but not twice in one.
      std::set<int> seen;
      for (const CardScriptable* card : *list)
        if (!seen.insert(card->Id).second) Add(fmt::format("{}: two cards of Id {}", name, card->Id));
    }
    // The flow controller's reset every 40 levels may count the keys 0 to n - 1.
    const std::size_t n = cards_->cardsData.size();
    // After sorting, the Id at position i must be i. With the Ids 0, 1 and 3, position 2 holds 3,
    // so the list is reported once as not being 0 to 2. An empty list passes here and is reported
    // by FirstOffer.
    std::vector<int> ids;
    for (const CardScriptable* card : cards_->cardsData) ids.push_back(card->Id);
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (ids[i] != static_cast<int>(i)) {
        Add(fmt::format("_cardsData: the Ids are not exactly 0 to {}", static_cast<int>(n) - 1));
        break;
      }
  }

  void Bases() {
    for (const auto& entry : cards_->cards) {
      const CardScriptable* card = entry.Card.get();
      // The set is also what ends the walk when a chain loops. A card that merely leads into a
      // loop is reported as well: for A, B, C and back to B, the second visit to B stops A's walk.
      std::set<const CardScriptable*> chain{card};
      for (const CardScriptable* base = card->baseCard; base; base = base->baseCard)
        if (!chain.insert(base).second) {
          Add(fmt::format("{}: its baseCard chain loops", Name(card)));
          break;
        }
    }
  }

  // Every post a card places: the upgrade steps of its soldiers by key.
  void FindPosts() {
    for (const auto& entry : cards_->cards) {
      const CardScriptable& card = *entry.Card;
      if (card.Template.empty() || !eng::Templates::Find(card.Template) ||
          builtTemplates_.contains(card.Template))
        continue;
      // Marked before the piece is built, so a template shared by several cards is tried once,
      // even if instantiating it fails.
      builtTemplates_.insert(card.Template);
      eng::GameObject* piece = eng::Instantiate(card.Template);
      if (!piece) continue;
      // Stores list lengths rather than pointers, because the piece is destroyed at the end of the
      // round. Should two posts have the same PrefsName, the later one replaces the earlier.
      for (SoldierUpgradation* up : piece->GetComponentsInChildren<SoldierUpgradation>(true))
        posts_[up->PrefsName] = {up->Levels.size(), up->LocalScale.size(), up->MaterialsLevelVise.size()};
      if (!piece->GetComponentsInChildren<Soldier>(true).empty()) postTemplates_.insert(card.Template);
      eng::Destroy(piece);
    }
  }

  void Upgrades() {
    // The cards of each line are counted in a pass of their own, since the comparison below needs
    // the full number from the first card on.
    std::map<std::string, int> perLine;
    for (const auto& entry : cards_->cards)
      if (entry.Card->IsUpgrade) ++perLine[entry.Card->PrefsString];
    for (const auto& entry : cards_->cards) {
      const CardScriptable* card = entry.Card.get();
      if (!card->IsUpgrade) continue;
      const auto post = posts_.find(card->PrefsString);
      if (post == posts_.end()) {
        Add(fmt::format("{}: no soldier post carries the PrefsName \"{}\"", Name(card), card->PrefsString));
        continue;
      }
      // Three upgrade cards need four steps: the one a post starts with and one for each upgrade.
      // More steps than that are accepted. The count is compared only when the three lists agree,
      // as otherwise there is no single number of steps.
      const Post& p = post->second;
      if (p.levels != p.scales || p.levels != p.materials)
        Add(fmt::format("the post of \"{}\" has step lists of {}, {} and {} entries", post->first, p.levels,
                        p.scales, p.materials));
      else if (static_cast<int>(p.levels) < perLine[card->PrefsString] + 1)
        Add(fmt::format("the post of \"{}\" has {} steps for {} upgrade cards", post->first, p.levels,
                        perLine[card->PrefsString]));
    }
  }

  void Boosters() {
    for (const auto& entry : cards_->cards) {
      const CardScriptable* card = entry.Card.get();
      if (!IsBooster(*card)) continue;
      if (!card->Template.empty())
        Add(fmt::format("{}: a booster places nothing, yet names a template", Name(card)));
      // Written as a negated comparison so that a NaN is reported too.
      if (!(card->BoostPower >= 1.0f))
        Add(fmt::format("{}: BoostPower {} is below 1", Name(card), card->BoostPower));
    }
  }

  void Pools() {
    const auto count = [this](const std::vector<CardScriptable*>& list) {
      return std::count_if(list.begin(), list.end(),
                           [this](const CardScriptable* c) { return OfferableNow(*c); });
    };
    if (count(cards_->defaultObstacles) < 3) Add("_defaultObstacles: fewer than 3 cards can be offered now");
    if (count(cards_->bestObstacles) < 1) Add("_bestObstacles: no card can be offered now");
    if (!cards_->onboardingCard) Add("no _OnboardingCard");
  }

  // A new player's first offer: three cards, the first of which places something.
  void FirstOffer() {
    std::vector<const CardScriptable*> open;
    for (const CardScriptable* card : cards_->cardsData)
      if (!card->baseCard && OfferableNow(*card)) open.push_back(card);
    if (open.size() < 3) {
      Add("_cardsData: fewer than 3 cards without a baseCard can be offered now");
      // Leaves before min_element, which has no element to return for an empty list.
      return;
    }
    const CardScriptable* first =
        *std::min_element(open.begin(), open.end(),
                          [](const CardScriptable* a, const CardScriptable* b) { return a->Id < b->Id; });
    // A booster can hold the lowest Id as well. Its empty template is not in postTemplates_, so it
    // is reported here.
    if (!postTemplates_.contains(first->Template))
      Add(fmt::format("_cardsData: the first card offered, {}, is no soldier post", Name(first)));
  }

  void Groups() {
    const int levels = static_cast<int>(deck_._levelsCost.size());
    for (const auto& config : deck_._configs) {
      const auto* soldier = dynamic_cast<const DeckCardSoldierConfig*>(config.get());
      if (!soldier || soldier->Template.empty() || !eng::Templates::Find(soldier->Template)) continue;
      eng::GameObject* group = eng::Instantiate(soldier->Template);
      if (!group) continue;
      const auto* soldiers = group->GetComponent<CardSoldierGroup>();
      // A group without the CardSoldierGroup component counts as holding none, so it is reported
      // as soon as the curve asks for a soldier.
      const int have = soldiers ? static_cast<int>(soldiers->_AllSoldiers.size()) : 0;
      int most = 0;
      // Takes the highest amount over all levels tried, as a curve need not peak at its end. With
      // 10 level costs it tries the levels 0 to 18. The cast drops fractions, so 3.9 asks for 3
      // soldiers.
      for (int level = 0; level <= levels + 8; ++level)
        most = std::max(most, static_cast<int>(soldier->AmountCurve.Evaluate(static_cast<float>(level))));
      // Added directly and not through Add, which would name the defence file, while this card
      // comes from the deck's.
      if (have < most)
        problems_.push_back(fmt::format("{}: the group \"{}\" holds {} soldiers, its card {} asks for {}",
                                        cards::kCardsFile, soldier->Template, have, soldier->ID, most));
      eng::Destroy(group);
    }
  }

  fs::path assets_;
  std::string file_ = battle::kDefenceFile;
  std::shared_ptr<battle::DefenceCards> cards_;
  DeckGlobalConfig deck_;
  std::map<std::string, Post> posts_;
  std::set<std::string> builtTemplates_;
  std::set<std::string> postTemplates_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckDefence(const fs::path& assets) { return DefenceChecker(assets).Run(); }

}  // namespace contentcheck
