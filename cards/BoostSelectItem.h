#pragma once
// A marker on a booster slot of the booster screen; it has no logic.
#include "platform/scene/Component.h"

class BoostSelectItem : public eng::Component {};
