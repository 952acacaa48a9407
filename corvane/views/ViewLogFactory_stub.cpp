// Stand-in until the view framework is built: creates nothing.
#include "corvane/views/ViewLogFactory.h"

CViewLogFactory::CViewLogFactory() = default;
CViewLogFactory::~CViewLogFactory() = default;
