#pragma once
// The item types cards derive from (Rarity, ItemConfig) and the keyed curve their stats use.
#include "chests/ItemConfig.h"
#include "chests/Rarity.h"
#include "platform/data/Curve.h"
