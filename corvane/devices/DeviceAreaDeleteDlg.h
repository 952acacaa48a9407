// One page of the area dialogs; the three are declared together.
#pragma once

#include "corvane/devices/AreaPages.h"
