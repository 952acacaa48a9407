// Stand-in until the view framework is built: creates nothing.
#include "corvane/views/ViewFuncPaneFactory.h"

CViewFuncPaneFactory::CViewFuncPaneFactory() = default;
CViewFuncPaneFactory::~CViewFuncPaneFactory() = default;
