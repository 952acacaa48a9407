// One field page of a device; the family is declared together.
#pragma once

#include "corvane/devices/DeviceFieldPages.h"
