// One page of the camera-area pages; the three are declared together.
#pragma once

#include "corvane/devices/MonitorSpotPages.h"
