#include "core/InGameEditor.h"

#include "core/UIManager.h"
#include "platform/Editor.h"
#include "platform/Reset.h"

Event<int> InGameEditor::OnLevelChangeRequested;

namespace {
eng::ResetHook g_reset{[] { InGameEditor::OnLevelChangeRequested.Clear(); }};
}  // namespace

void InGameEditor::RegisterEntries() {
  if (eng::editor::FindEntry("Level")) return;
  eng::editor::AddEntry(
      "Level", [] { return UIManager::CurrentLevelNumber(); },
      [](int level) { OnLevelChangeRequested.Raise(level); });
}
