// Stand-in until the live view is built: no display, no cells.
#include "corvane/live/LivePreviewOPCtrl.h"

CLivePreviewOPCtrl::CLivePreviewOPCtrl() = default;
CLivePreviewOPCtrl::~CLivePreviewOPCtrl() = default;
CVideoDisplayWndManager* CLivePreviewOPCtrl::GetDisplayWndManager() const
{
    return nullptr;
}
