// Stand-in until the view framework is built: creates nothing.
#include "corvane/views/ViewAbstractFactory.h"

CViewAbstractFactory::CViewAbstractFactory() = default;
CViewAbstractFactory::~CViewAbstractFactory() = default;
