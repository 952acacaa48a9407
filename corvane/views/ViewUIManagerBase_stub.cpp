// Stand-in until the view framework is built: a view without a top widget.
#include "corvane/views/ViewElement.h"

CViewUIManagerBase::~CViewUIManagerBase() = default;

QWidget* CViewUIManagerBase::GetViewTopWnd()
{
    return nullptr;
}
