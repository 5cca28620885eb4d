// The menu bars. Interim: bare hidden screens until the bars are built.
#include "content/Screens.h"
#include "core/BaseScreen.h"
#include "platform/ui/RectTransform.h"

namespace content {
namespace {
ScreenTemplate Bare(::ScreenType type, const char* name) {
  return {type, {name, [type](eng::GameObject& root) {
                   root.AddComponent<eng::ui::RectTransform>()->Stretch();
                   root.AddComponent<BaseScreen>()->ScreenType = type;
                   root.SetActive(false);
                 }}};
}
}  // namespace

ScreenTemplate TopBarScreenTemplate(bool) { return Bare(::ScreenType::TopBar, "TopBarScreen"); }
ScreenTemplate BottomBarScreenTemplate(bool) { return Bare(::ScreenType::BottomBar, "BottomBarScreen"); }

}  // namespace content
