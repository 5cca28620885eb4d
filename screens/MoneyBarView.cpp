#include "screens/MoneyBarView.h"

#include <string>

#include "core/DataManager.h"

void MoneyBarView::Update() {
  eng::ui::Text* text = Text.Get();
  if (!text) return;
  const int coins = DataManager::Coins();
  if (shown_ == coins) return;
  shown_ = coins;
  text->text = std::to_string(coins);
}
