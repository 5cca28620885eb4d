#pragma once
// The driver's "dump": one state record of the running game. Each subsystem adds its fields as
// it is built; a field whose subsystem does not exist yet is left out.
#include "platform/base/Trace.h"

namespace app {

eng::trace::Record StateRecord();

}  // namespace app
