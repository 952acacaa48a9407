// Stand-in until the video display is built: no cells.
#include "corvane/display/VideoDisplayWndManager.h"

CVideoDisplayWndManager::CVideoDisplayWndManager() = default;
CVideoDisplayWndManager::~CVideoDisplayWndManager() = default;
int CVideoDisplayWndManager::GetRegionCellCount() const
{
    return 0;
}
