#include "corvane/Alarm/AlarmPreviewOPCtrl.h"

#include <QWidget>

#include "corvane/Alarm/AlarmPreviewSettings.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/zorvan/zorvan.h"

CAlarmPreviewOPCtrl::CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* logHook)
    : CViewOPCtrlBase(viewID), CLiveVideoOPCtrl(logHook)
{
}

CAlarmPreviewOPCtrl::~CAlarmPreviewOPCtrl() = default;

bool CAlarmPreviewOPCtrl::Initial(CViewElement* element)
{
    QWidget* area = element && element->m_pUIManager ? element->m_pUIManager->GetViewWndElement(ELEMENT_DISPLAY)
                                                      : nullptr;
    CLiveVideoOPCtrl::Initial(area, QColor(20, 25, 30, 255), WINDOWS, 0);
    // Every window has its record, so that the window map holds all of them.
    for (int window = 0; window < int(WINDOWS); ++window)
        Record(window);
    return true;
}

void CAlarmPreviewOPCtrl::Quit() { CLiveVideoOPCtrl::Quit(); }

void CAlarmPreviewOPCtrl::ApplyStoredLayout()
{
    SetDivideMode(AlarmPreviewSettings::Layout(AlarmPreviewSettings::Read().imageDefaultCount));
}

bool CAlarmPreviewOPCtrl::LoadInfo()
{
    ApplyStoredLayout();
    m_display->SetCurSel(0);
    return true;
}

int CAlarmPreviewOPCtrl::OpenStream(unsigned int nodeID)
{
    const int cells = m_display->GetRegionCellCount();
    int window = -1;
    for (const auto& entry : m_cells) {
        if (entry.first < 0 || entry.first >= cells)
            break;
        if (entry.second.opened == 0) {
            window = entry.first;
            break;
        }
    }
    if (window < 0) {
        if (++m_roundRobin >= cells)
            m_roundRobin = 0;
        window = m_roundRobin;
    }
    if (m_display->IsRegionCellMaxMode())
        m_display->SetRegionCellMax(m_display->GetRegionCellMaxIndex());
    if (!CLiveVideoOPCtrl::OpenStream(nodeID, window)) {
        CSysHelper::SetLastError(ERROR_OPEN_REFUSED);
        return -1;
    }
    return window;
}

void CAlarmPreviewOPCtrl::ChangeCHStream(int window, VEYRA_DEFINE::OSSIC_STREAM_TYPE type)
{
    if (m_cells.find(window) == m_cells.end() || !PortOf(window))
        return;
    const unsigned int task = TaskOf(window);
    VEYRA_DEFINE::OSSIC_STREAM_TYPE current = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    unsigned int nodeID = 0;
    if (!task || !m_streams->GetTaskStreamType(task, current) || !m_streams->GetTaskNodeID(task, nodeID) ||
        current == type)
        return;
    SaveAudioFlag(0, window);
    CloseStream(window);
    OpenCHStream(nodeID, type, window);
}

bool CAlarmPreviewOPCtrl::ZoomIn(int window, int level)
{
    const int port = PortOf(window);
    if (!port || !m_players->ZoomIn(port, level))
        return false;
    SetCellCursor(window, Qt::OpenHandCursor);
    return true;
}

bool CAlarmPreviewOPCtrl::ZoomReset(int window)
{
    const int port = PortOf(window);
    if (!port || !m_players->ZoomReset(port))
        return false;
    SetCellCursor(window, Qt::ArrowCursor);
    return true;
}

bool CAlarmPreviewOPCtrl::ZoomMove(int window, int dx, int dy)
{
    const int port = PortOf(window);
    return port && m_players->ZoomMove(port, dx, dy);
}

bool CAlarmPreviewOPCtrl::SetStateText(int window, const QString& text)
{
    const int port = PortOf(window);
    return port && m_players->SetStateText(port, text);
}

bool CAlarmPreviewOPCtrl::SetStateImage(int window, int image, signed char show)
{
    const int port = PortOf(window);
    return port && m_players->SetStateImage(port, image, show);
}

bool CAlarmPreviewOPCtrl::ClearAllStateImage(int window)
{
    const int port = PortOf(window);
    if (port)
        m_players->ClearAllStateImage(port);
    return port != 0;
}

bool CAlarmPreviewOPCtrl::ConvertToBMPFile(int window, const unsigned char* data, int length,
                                           tagBITMAPINFOHEADER header, QString path)
{
    const int port = PortOf(window);
    return port && m_players->ConvertToBMPFile(port, data, length, header, path);
}

unsigned int CAlarmPreviewOPCtrl::AddObserver(int window, CSyncObserver<CDecodeFrameData*>* observer)
{
    const int port = window >= 0 ? PortOf(window) : 0;
    return port && m_players->AddObserver(port, observer) ? m_players->GetItemData(port) : 0;
}

void CAlarmPreviewOPCtrl::DeleteObserver(int window, CSyncObserver<CDecodeFrameData*>* observer)
{
    if (const int port = window >= 0 ? PortOf(window) : 0)
        m_players->DeleteObserver(port, observer);
}

// ---------------------------------------------------------------- iterator

typedef CAlarmPreviewOPCtrl::CAlarmPreviewIterator Iterator;

Iterator::CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl) : m_ctrl(ctrl)
{
    if (ctrl)
        m_copy.assign(ctrl->Cells().begin(), ctrl->Cells().end());
    m_cur = m_copy.end();
    m_next = m_copy.begin();
}

Iterator::CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl, int window) : m_ctrl(ctrl)
{
    if (ctrl) {
        auto it = ctrl->Cells().find(window);
        if (it != ctrl->Cells().end())
            m_copy.push_back(*it);
    }
    m_cur = m_copy.end();
    m_next = m_copy.begin();
}

bool Iterator::HasNext() const { return m_next != m_copy.end(); }

unsigned int Iterator::GetNext()
{
    if (m_next != m_copy.end())
        m_cur = m_next++;
    return 0xFFFFFFFFu;
}

int Iterator::GetIndex(unsigned int) const { return m_cur == m_copy.end() ? -1 : m_cur->first; }

const CLiveVideoOPCtrl::_Preview_Image_info_* Iterator::Current() const
{
    return m_cur == m_copy.end() ? nullptr : &m_cur->second;
}

int Iterator::Port() const { return Current() ? m_ctrl->PortOf(GetIndex()) : 0; }

bool Iterator::IsAttached(unsigned int) const { return Current() && Current()->opened == 1; }

bool Iterator::GetChannelID(unsigned int, unsigned int& id) const
{
    id = IsAttached(0) ? Current()->nodeID : 0;
    return id != 0;
}

bool Iterator::GetPlayPort(int& port) const
{
    port = Port();
    return port > 0;
}

bool Iterator::GetTaskStreamID(unsigned int& id) const
{
    id = Current() ? m_ctrl->TaskOf(GetIndex()) : 0;
    return id != 0;
}

bool Iterator::GetTaskAudioStreamID(unsigned int, unsigned int& id) const
{
    const int port = Port();
    id = port ? CPlayerManager::Instance()->GetAudioStreamID(port) : 0;
    return id != 0;
}

bool Iterator::IsAudioOpened(unsigned int) const
{
    const int port = Port();
    return port && CPlayerManager::Instance()->GetCurAudioPort() == port;
}

bool Iterator::IsHasImage(unsigned int) const
{
    unsigned int task = 0;
    return GetTaskStreamID(task) && CAppLiveAndTalkbackStreamCtrl::Instance()->IsSuccessOpend(task);
}

VEYRA_DEFINE::OSSIC_STREAM_TYPE Iterator::GetStreamType(unsigned int) const
{
    VEYRA_DEFINE::OSSIC_STREAM_TYPE type = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    unsigned int task = 0;
    if (!GetTaskStreamID(task) || !CAppLiveAndTalkbackStreamCtrl::Instance()->GetTaskStreamType(task, type))
        return VEYRA_DEFINE::OSSIC_STREAM_NONE;
    return type;
}

bool Iterator::IsZoomIn(unsigned int) const
{
    const int port = Port();
    return port && CPlayerManager::Instance()->IsZoomIn(port);
}
