#include "core/UsefulExtensions.h"
