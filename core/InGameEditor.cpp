/*
 * Puts a "Level" entry in the debug editor: reading it gives the current level number, writing it
 * only raises an event for listeners to act on.
 */
#include "core/InGameEditor.h"

#include "core/UIManager.h"
#include "platform/base/Reset.h"
#include "platform/debug/Editor.h"

Event<int> InGameEditor::OnLevelChangeRequested{"InGameEditor", "OnLevelChangeRequested"};

namespace {
eng::ResetHook g_reset{[] { InGameEditor::OnLevelChangeRequested.Clear(); }};
}  // namespace

void InGameEditor::RegisterEntries() {
  // A repeat call stops here, so the entry isn't added twice.
  if (eng::editor::FindEntry("Level")) return;
  eng::editor::AddEntry(
      "Level", [] { return UIManager::CurrentLevelNumber(); },
      [](int level) { OnLevelChangeRequested.Raise(level); });
}
