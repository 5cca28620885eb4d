#pragma once
// The saved experience: the castle level and the experience gathered towards the next one. Each
// setter stores its value at once (no flush: the coin write of the card upgrade that grants the
// experience flushes it).
#include <string_view>

class XPSave {
 public:
  static constexpr std::string_view AMOUNT_SAVE =
      "ZQ_XPSave_Amount";                                            // NOLINT(readability-identifier-naming)
  static constexpr std::string_view LEVEL_SAVE = "ZQ_XPSave_Level";  // NOLINT(readability-identifier-naming)

  // Both keys, 0 when missing. A stored level below 0 reads as 0 (warned, the 0 stored), so no
  // threshold is looked up at a negative level.
  static XPSave Load();

  int Amount() const { return _amount; }
  void SetAmount(int value);
  int Level() const { return _level; }
  void SetLevel(int value);

 private:
  int _amount = 0;
  int _level = 0;
};
