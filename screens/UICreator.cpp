#include "screens/UICreator.h"

#include "core/RemoteConfigLoader.h"
#include "core/ScreenHooks.h"
#include "core/UsefulExtensions.h"
#include "platform/base/Trace.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

void UICreator::Awake() {
  eng::DontDestroyOnLoad(gameObject());
  ScreenHooks::InstantiateAllScreens = [this] { InstantiateAllScreens(); };
}

void UICreator::OnDestroySpecific() { ScreenHooks::InstantiateAllScreens = nullptr; }

void UICreator::InstantiateAllScreens() {
  const bool waveLevel = RemoteConfigLoader::IsWaveLevelMode();
  // 1. The wave-level managers, at the top level, before any screen.
  if (waveLevel)
    for (const eng::Template& manager : _managersToCreate) eng::Instantiate(manager);
  // 2. The screens, each drawn above those made before it.
  const std::vector<ScreenTemplate>& templates = waveLevel ? _waveLevelScreenTemplates : _screenTemplates;
  for (const ::ScreenType type : _screenTypeOrder) {
    for (const ScreenTemplate& entry : templates) {
      if (entry.ScreenType != type) continue;
      if (eng::GameObject* screen = eng::Instantiate(entry.Template, gameObject())) {
        screen->SetAsLastSibling();
        screens_.emplace_back(screen);
        traced_.push_back(false);
      }
      break;  // only the first template of a kind
    }
  }
  // 3. The tutorial highlight, above every screen.
  if (_highlightTutorial.build) eng::Instantiate(_highlightTutorial, gameObject());
  // 4. Everything below the creator carries its tag.
  UsefulExtensions::SetTagsRecursive(gameObject(), gameObject()->tag);
  createdFrame_ = eng::trace::Frame();
}

void UICreator::LateUpdate() {
  // A screen settles its visibility as it starts, in the frame after its creation.
  if (!eng::trace::Enabled() || eng::trace::Frame() == createdFrame_) return;
  for (std::size_t i = 0; i < screens_.size(); ++i) {
    const eng::GameObject* screen = screens_[i].Get();
    if (!screen) continue;
    const bool shown = screen->activeInHierarchy();
    if (shown == traced_[i]) continue;
    traced_[i] = shown;
    eng::trace::Record record = eng::trace::Begin("screen");
    record["name"] = screen->name;
    record["shown"] = shown;
    eng::trace::Write(record);
  }
}
