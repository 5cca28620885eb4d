/*
 * Polls the coins rather than listening for changes; shown_ starts empty, so even a balance of 0
 * is written once.
 */
#include "screens/MoneyBarView.h"

#include "core/DataManager.h"
#include "screens/ScreenText.h"

void MoneyBarView::Update() {
  eng::ui::Text* text = Text.Get();
  if (!text) return;
  const int coins = DataManager::Coins();
  if (shown_ == coins) return;
  shown_ = coins;
  screens::SetNumber(text, "", coins);
}
