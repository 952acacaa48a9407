#include "corvane/playback/PlaybackPaneCtrl.h"

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"

#include <QColor>

CPlaybackPaneCtrl::CPlaybackPaneCtrl(unsigned int viewID, unsigned int area)
    : CViewOPCtrlBase(viewID), m_display(new CVideoDisplayWndManager), m_area(area)
{
}

CPlaybackPaneCtrl::~CPlaybackPaneCtrl()
{
    delete m_display;
}

bool CPlaybackPaneCtrl::CPaneIterator::IsAttached() const
{
    Entry e;
    Read(e);
    return e.search != 0;
}

bool CPlaybackPaneCtrl::CPaneIterator::IsHasImage() const
{
    Entry e;
    Read(e);
    return e.port >= 1 && e.stream != 0;
}

bool CPlaybackPaneCtrl::CPaneIterator::GetChannelID(unsigned int& channelID) const
{
    Entry e;
    Read(e);
    channelID = e.channel;
    return channelID != 0;
}

bool CPlaybackPaneCtrl::CPaneIterator::GetStreamID(unsigned int& streamID) const
{
    Entry e;
    Read(e);
    streamID = e.stream;
    return streamID != 0;
}

bool CPlaybackPaneCtrl::CPaneIterator::GetPortID(int& port) const
{
    Entry e;
    Read(e);
    port = e.port;
    return port >= 1;
}

bool CPlaybackPaneCtrl::SaveInfo() { return false; }

bool CPlaybackPaneCtrl::IsLadderRate(int speed)
{
    switch (speed) {
    case 1: case 2: case -2: case 4: case -4: case 8: case -8: case 16: case -16: case 32: case -32:
        return true;
    default:
        return false;
    }
}
bool CPlaybackPaneCtrl::Resume() { return false; }
bool CPlaybackPaneCtrl::Suspend() { return false; }
bool CPlaybackPaneCtrl::Activate(signed char) { return false; }

bool CPlaybackPaneCtrl::Initial(CViewElement* element)
{
    CViewUIManagerBase* ui = element ? element->m_pUIManager : nullptr;
    QWidget* area = ui ? ui->GetViewWndElement(m_area) : nullptr;
    return area ? InitialArea(area, element) : false;
}

void CPlaybackPaneCtrl::CloseCurStream()
{
    CloseStream(m_display ? m_display->GetCurSel() : -1);
}

void CPlaybackPaneCtrl::InitialCells(QWidget* area, int cells)
{
    m_display->Initial(area, cells);
    QColor colour(20, 25, 30);
    colour.setAlpha(255);
    m_display->SetRegionWndBKColor(colour);
}
