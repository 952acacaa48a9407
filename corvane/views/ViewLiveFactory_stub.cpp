// Stand-in until the view framework is built: creates nothing.
#include "corvane/views/ViewLiveFactory.h"

CViewLiveFactory::CViewLiveFactory() = default;
CViewLiveFactory::~CViewLiveFactory() = default;
