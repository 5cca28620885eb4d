/*
 * Keeps level and experience in memory and mirrors each change into the key-value store, so reads
 * never go back to it.
 */
#include "progression/XPSave.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/data/KeyValueStore.h"

XPSave XPSave::Load() {
  XPSave save;
  save._amount = eng::Store().GetInt(AMOUNT_SAVE, 0);
  save._level = eng::Store().GetInt(LEVEL_SAVE, 0);
  if (save._level < 0) {
    eng::log::Warning(std::string("XPSave: the stored level ")
                          .append(std::to_string(save._level))
                          .append(" is below 0; level 0 stands"));
    // Going through the setter also corrects the store, so the warning does not return at the next
    // load.
    save.SetLevel(0);
  }
  return save;
}

void XPSave::SetAmount(int value) {
  _amount = value;
  eng::Store().SetInt(AMOUNT_SAVE, value);
}

void XPSave::SetLevel(int value) {
  _level = value;
  eng::Store().SetInt(LEVEL_SAVE, value);
}
