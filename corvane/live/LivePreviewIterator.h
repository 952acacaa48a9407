#pragma once

#include "corvane/live/LivePreviewOPCtrl.h"
