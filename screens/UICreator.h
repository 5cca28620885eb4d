#pragma once
// Builds every screen once at start-up, from the template list of the mode, in drawing order:
// each screen is a child of the creator's object (kept across scene loads) and draws above the
// screens made before it. Screens never open each other; they follow the event hubs.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ScreenType.h"
#include "core/SingletonMB.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

// A screen template and the kind its screen carries. The template builds one object named after
// its screen class, with that screen on it; the content checker holds the two together.
struct ScreenTemplate {
  ::ScreenType ScreenType = ::ScreenType::HomeScreen;
  eng::Template Template;
};

class UICreator : public SingletonMB<UICreator> {
 public:
  // Templates of the screens for the normal modes.
  std::vector<ScreenTemplate> _screenTemplates;
  // Used instead while the wave-level mode is on.
  std::vector<ScreenTemplate> _waveLevelScreenTemplates;
  // Which screens to create, in creation and drawing order.
  std::vector<::ScreenType> _screenTypeOrder;
  // Objects made at the top level of the scene when the wave-level mode is on, before any screen.
  std::vector<eng::Template> _managersToCreate;
  // The tutorial highlight overlay, made above every screen; a template without a builder is none.
  eng::Template _highlightTutorial;

  void Awake() override;
  void OnDestroySpecific() override;
  // Reports each change of a screen's visibility to the trace ({"k":"screen"}); nothing without
  // a trace.
  void LateUpdate() override;

  // Builds everything; called once by the start-up (RemoteConfigLoader::Init, step 3).
  void InstantiateAllScreens();

  // The screen objects made, in drawing order (destroyed ones read as absent).
  const std::vector<eng::Handle<eng::GameObject>>& Screens() const { return screens_; }

 private:
  std::vector<eng::Handle<eng::GameObject>> screens_;
  std::vector<bool> traced_;  // the visibility last written to the trace, per screen
  std::int64_t createdFrame_ = -1;
};
