// Stand-in until the live view is built: walks no cell.
#include "corvane/live/LivePreviewIterator.h"

CLivePreviewOPCtrl::CLivePreviewIterator::CLivePreviewIterator(CLivePreviewOPCtrl* op)
    : m_op(op)
{
}
// False from the first call, so a loop guarded by HasNext never reaches GetNext.
bool CLivePreviewOPCtrl::CLivePreviewIterator::HasNext() const { return false; }
int CLivePreviewOPCtrl::CLivePreviewIterator::GetNext() { return -1; }
bool CLivePreviewOPCtrl::CLivePreviewIterator::IsHasImage(int) const { return false; }
bool CLivePreviewOPCtrl::CLivePreviewIterator::GetChannelID(int, unsigned int& channelID) const
{
    // The ID is cleared on failure too, so the caller keeps no old channel.
    channelID = 0;
    return false;
}
