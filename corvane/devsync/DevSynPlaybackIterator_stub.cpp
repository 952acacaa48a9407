// Stand-in until synchronous playback is built: walks no window.
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"

using It = CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator;

CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator::CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op)
    : m_op(op)
{
}
CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator::CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* op, int)
    : m_op(op)
{
}
// With no next window a HasNext loop ends before its body runs.
bool It::HasNext() const { return false; }
int It::GetNext() { return -1; }
bool It::IsAttached() const { return false; }
bool It::IsHasImage() const { return false; }
bool It::GetPortID(int& port) const
{
    // The out value is set even though the call fails, so a caller that ignores the result reads 0
    // and not an uninitialised number.
    port = 0;
    return false;
}
bool It::GetStreamID(unsigned int& streamID) const
{
    streamID = 0;
    return false;
}
