/*
 * Builds each template of a creator's two screen lists, compares the result with a fixed table of
 * kinds, and hands the mismatches back as lines of text. CheckScreens runs one ListChecker per
 * list, and both append to the same vector, so the problems of the plain list come before those of
 * the wave-level list. CheckScreenContent has the start-up content build a creator first and then
 * takes the same path. An empty result means that no rule was broken.
 */
#include "ScreensCheck.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <typeinfo>

#include <fmt/format.h>

#include "content/Screens.h"
#include "core/BaseScreen.h"
#include "core/SingletonMB.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "screens/BottomBarCursor.h"
#include "screens/BottomBarScreen.h"
#include "screens/UICreator.h"

namespace contentcheck {
namespace {

constexpr const char* kFile = "content/Screens.cpp";

// name goes into the messages, while screenClass is compared with both the class of the built
// screen and the name of its root. toCome excuses only a missing template: a template that is
// listed anyway is built and checked like the others.
struct Kind {
  ::ScreenType type;
  std::string_view name;
  std::string_view screenClass;
  bool toCome;  // its screen is not built yet
};

// The length is spelled out and has to follow the rows: a row too many does not compile, while a
// length too large would leave entries with empty names.
constexpr std::array<Kind, 16> kKinds{{
    {::ScreenType::HomeScreen, "HomeScreen", "HomeScreen", true},
    {::ScreenType::WinScreen, "WinScreen", "WinScreen", false},
    {::ScreenType::LoseScreen, "LoseScreen", "LoseScreen", false},
    {::ScreenType::GamePlayScreen, "GamePlayScreen", "GamePlayScreen", false},
    {::ScreenType::SettingsScreen, "SettingsScreen", "PopUpSettings", true},
    {::ScreenType::DeckGlobalView, "DeckGlobalView", "DeckGlobalView", true},
    {::ScreenType::LevelUpPopup, "LevelUpPopup", "LevelUpPopup", true},
    {::ScreenType::MysteryLootPopup, "MysteryLootPopup", "MysteryLootHandler", true},
    {::ScreenType::ExtendedCardStatsPopup, "ExtendedCardStatsPopup", "ExtendedCardStatsPopup", true},
    {::ScreenType::ExtendedChestPopup, "ExtendedChestPopup", "ExtendedChestPopup", true},
    {::ScreenType::ChestOpeningView, "ChestOpeningView", "ChestOpeningView", true},
    {::ScreenType::TopBar, "TopBar", "TopBarScreen", false},
    {::ScreenType::BottomBar, "BottomBar", "BottomBarScreen", false},
    {::ScreenType::BoosterSelectScreen, "BoosterSelectScreen", "ChooseBoosterScreen", false},
    {::ScreenType::HasChestToOpenPopup, "HasChestToOpenPopup", "ChestToOpenPopup", true},
    {::ScreenType::CardAnimationScreen, "CardAnimationScreen", "CardAnimationScreen", true},
}};

// Returns a pointer into the constant table, so it stays valid. Null means that the type has no
// row, which each caller has to handle.
const Kind* KindOf(::ScreenType type) {
  for (const Kind& k : kKinds)
    if (k.type == type) return &k;
  return nullptr;
}

// A value without a row still gets a readable name: 99 would give "ScreenType 99".
std::string NameOf(::ScreenType type) {
  const Kind* kind = KindOf(type);
  return kind ? std::string(kind->name) : fmt::format("ScreenType {}", static_cast<int>(type));
}

class ListChecker {
 public:
  ListChecker(const UICreator& creator, const std::vector<ScreenTemplate>& list, std::string_view listName,
              std::vector<std::string>& problems)
      : creator_(creator), list_(list), listName_(listName), problems_(problems) {}

  // Goes through the list first and the order second, because each can hold a kind that the other
  // lacks. The tests compare the whole vector, so the sequence of the checks is part of the
  // result.
  void Run() {
    for (std::size_t i = 0; i < list_.size(); ++i) {
      const ScreenTemplate& entry = list_[i];
      const std::string where = fmt::format("{}: {}[{}] \"{}\"", kFile, listName_, i, entry.Template.name);
      // Looks only at the entries before this one. For index 0 that range is empty and the entry
      // counts as first; of three equal entries the second and third are reported.
      const bool first =
          std::none_of(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(i),
                       [&](const ScreenTemplate& e) { return e.ScreenType == entry.ScreenType; });
      // A repeat gets this one problem and is not built, so faults inside its template stay
      // unreported until the repeat is gone.
      if (!first) {
        Add("{}: {} is listed twice; only the first template is made", where, NameOf(entry.ScreenType));
        continue;
      }
      const auto& order = creator_._screenTypeOrder;
      if (std::find(order.begin(), order.end(), entry.ScreenType) == order.end())
        Add("{}: {} is not in _screenTypeOrder, so it is never made", where, NameOf(entry.ScreenType));
      // Runs even for a kind that is not in the order, so one entry can be reported for both its
      // place and its content.
      CheckBuilt(where, entry);
    }
    for (const ::ScreenType type : creator_._screenTypeOrder) {
      const Kind* kind = KindOf(type);
      const bool listed = std::any_of(list_.begin(), list_.end(),
                                      [type](const ScreenTemplate& e) { return e.ScreenType == type; });
      // A kind without a row in the table is reported here as well, since only a row can excuse
      // it.
      if (!listed && !(kind && kind->toCome))
        Add("{}: _screenTypeOrder: {} has no template in {} and is not a screen still to come", kFile,
            NameOf(type), listName_);
    }
  }

 private:
  template <class... Args>
  void Add(fmt::format_string<Args...> format, Args&&... args) {
    problems_.push_back(fmt::format(format, std::forward<Args>(args)...));
  }

  void CheckBuilt(const std::string& where, const ScreenTemplate& entry) {
    const Kind* kind = KindOf(entry.ScreenType);
    if (!kind) {
      Add("{}: {} is no kind of screen", where, NameOf(entry.ScreenType));
      return;
    }
    // Comes after the test for an unknown kind, so that early return leaves no object behind.
    eng::GameObject* root = eng::Instantiate(entry.Template);
    const eng::Handle<eng::GameObject> made(root);
    // A null root and a root without a screen end in the same message.
    const auto* screen = root ? root->GetComponent<BaseScreen>() : nullptr;
    if (!screen) {
      Add("{}: builds no screen on its root", where);
    } else {
      // typeid on the dereferenced pointer gives the class of the actual object, so a plain
      // BaseScreen is told apart from a class derived from it.
      const std::string screenClass = singleton_detail::ClassName(typeid(*screen));
      if (screenClass != kind->screenClass)
        Add("{}: builds a {}, but {} is carried by {}", where, screenClass, kind->name, kind->screenClass);
      if (screen->ScreenType != entry.ScreenType)
        Add("{}: its screen's ScreenType is {}, not the template's {}", where, NameOf(screen->ScreenType),
            kind->name);
      // The root follows the class and not the kind: for TopBar it has to be "TopBarScreen".
      if (root->name != kind->screenClass)
        Add("{}: the root is named \"{}\", not after its screen class {}", where, root->name,
            kind->screenClass);
      // Goes by the built class, so a bottom bar listed under another kind has its cursor checked
      // too.
      if (const auto* bar = dynamic_cast<const BottomBarScreen*>(screen)) CheckCursor(where, *bar);
    }
    if (eng::GameObject* go = made.Get()) eng::Destroy(go);
  }

  void CheckCursor(const std::string& where, const BottomBarScreen& bar) {
    const auto* cursor = bar.gameObject()->GetComponentInChildren<BottomBarCursor>(true);
    if (!cursor) {
      Add("{}: the bottom bar has no cursor", where);
      return;
    }
    // Only buttons that are set count as tabs: with both set the cursor needs 2 positions, with
    // one set it needs 1.
    const std::size_t tabs = (bar._homeButton ? 1u : 0u) + (bar._shopButton ? 1u : 0u);
    if (cursor->positions.size() != tabs)
      Add("{}: the cursor has {} positions for {} tabs", where, cursor->positions.size(), tabs);
    // Runs over the positions and not the tabs, so a list that is too short is never read past its
    // end.
    for (std::size_t i = 0; i < cursor->positions.size(); ++i)
      if (!cursor->positions[i]) Add("{}: cursor position {} is absent", where, i);
  }

  // The checker only borrows these. The creator, its list and the problem vector must outlive it,
  // which holds in CheckScreens, where each checker lives for a single statement.
  const UICreator& creator_;
  const std::vector<ScreenTemplate>& list_;
  std::string_view listName_;
  std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> CheckScreens(const UICreator& creator) {
  std::vector<std::string> problems;
  ListChecker(creator, creator._screenTemplates, "screen templates", problems).Run();
  ListChecker(creator, creator._waveLevelScreenTemplates, "wave-level screen templates", problems).Run();
  return problems;
}

std::vector<std::string> CheckScreenContent() {
  // Has to be asked before the build. Afterwards the creator just built would be found, and the
  // removal at the end would be skipped.
  const bool existed = eng::FindObjectOfType<UICreator>(true) != nullptr;
  content::BuildUICreator();
  UICreator* creator = eng::FindObjectOfType<UICreator>(true);
  if (!creator) return {std::string(kFile).append(": builds no screen creator")};
  std::vector<std::string> problems = CheckScreens(*creator);
  // A creator that was there before the call keeps the world from being cleared of it. The
  // problems are strings of their own and outlast the object.
  if (!existed) eng::Destroy(creator->gameObject());
  return problems;
}

}  // namespace contentcheck
