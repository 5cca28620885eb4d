/*
 * Checks the order in which a walk visits widgets and what each visit is told. A recording visitor
 * is handed to WalkWidgets, which calls Enter before a widget's children and Leave after them; the
 * test then compares the recorded trace with the expected one.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "UiFixture.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiWalk.h"

using namespace eng;
using namespace eng::ui;

namespace {

using ui_fixture::ScreenCanvas;
using ui_fixture::Widget;

// Writes "+name" on entering and "-name" on leaving; skips the children of `prune`.
class Recorder final : public WidgetVisitor {
 public:
  bool Enter(GameObject& go, const GroupState& state, Canvas& root) override {
    log.push_back("+" + go.name);
    alphas.push_back(state.alpha);
    roots.push_back(root.gameObject()->name);
    // Returning false skips the children and also the matching Leave, so a visitor must not count
    // on the two being paired.
    return go.name != prune;
  }
  void Leave(GameObject& go) override { log.push_back("-" + go.name); }
  std::vector<std::string> log;
  // Filled on Enter only, so an index here matches `log` only until the first Leave.
  std::vector<float> alphas;
  std::vector<std::string> roots;
  std::string prune;
};

class UiWalk : public EngineTest {};

TEST_F(UiWalk, VisitsCanvasesBySortingOrderThenTheirTreesParentsFirst) {
  GameObject* top = ScreenCanvas("Top", 5);  // made first, drawn last
  Widget("T", top);
  GameObject* back = ScreenCanvas("Back");
  back->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* a = Widget("A", back)->gameObject();
  Widget("A1", a);
  Widget("B", back);
  Widget("Hidden", back)->gameObject()->SetActive(false);
  GameObject* off = ScreenCanvas("Off", 1);
  Widget("O", off);
  // Order 1 would place Off between Back and Top; with the canvas disabled, neither it nor its
  // child appears.
  off->GetComponent<Canvas>()->SetEnabled(false);
  GameObject* nested = Widget("Nested", back)->gameObject();
  nested->AddComponent<Canvas>()->SetEnabled(false);  // a disabled canvas inside hides its branch
  Widget("N", nested);

  Recorder r;
  WalkWidgets(r);
  const std::vector<std::string> expected{"+Back", "+A",    "+A1",  "-A1", "-A", "+B",
                                          "-B",    "-Back", "+Top", "+T",  "-T", "-Top"};
  EXPECT_EQ(r.log, expected);
  EXPECT_EQ(r.alphas[2], 0.5f);  // A1 inherits the group's alpha
  EXPECT_EQ(r.roots[2], "Back");

  Recorder pruned;
  pruned.prune = "A";
  WalkWidgets(pruned);
  const std::vector<std::string> withoutA1{"+Back", "+A", "+B", "-B", "-Back", "+Top", "+T", "-T", "-Top"};
  EXPECT_EQ(pruned.log, withoutA1);  // no A1, and no Leave for A
}

}  // namespace
