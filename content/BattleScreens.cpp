// The battle's screens. Interim: bare hidden screens until the screens are built.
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

ScreenTemplate GamePlayScreenTemplate(bool) { return Bare(::ScreenType::GamePlayScreen, "GamePlayScreen"); }
ScreenTemplate WinScreenTemplate(bool) { return Bare(::ScreenType::WinScreen, "WinScreen"); }
ScreenTemplate LoseScreenTemplate(bool) { return Bare(::ScreenType::LoseScreen, "LoseScreen"); }

}  // namespace content
