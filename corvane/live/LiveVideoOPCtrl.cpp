/*
 * Runs the streams of a view's cells. The display stores a play port for each playing cell and the
 * player manager stores the stream task for that port, so PortOf and TaskOf find both from a cell
 * number, with 0 for none. Opening builds this chain and closing takes it down, while m_cells
 * records which channel a cell is meant to show. Sound is a second task on the same port and has
 * to be closed while the port still exists. Changing the stream type rebuilds the chain and
 * remembers the sound for RestoreAudioByFlag.
 */
#include "corvane/live/LiveVideoOPCtrl.h"

#include <QRect>
#include <QWidget>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "layer3_abstract/HelperBase.h"
#include "layer3_abstract/RightTypeDef.h"
#include "layer3_abstract/SysHelper.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/NodeIterator.h"

namespace {

// The node as a channel, null when it is not in the tree or no channel.
CLocalNode* ChannelNode(COneNodeIterator& it)
{
    CLocalNode* node = it.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType()) ? node : nullptr;
}

} // namespace

CLiveVideoOPCtrl::CLiveVideoOPCtrl(CHelperBase* hook)
    : m_display(new CVideoDisplayWndManager)
    , m_players(CPlayerManager::Instance())
    , m_audio(CAudioDeviceManager::Instance())
    , m_streams(CAppLiveAndTalkbackStreamCtrl::Instance())
    , m_hook(hook)
{
}

// Only the display manager is owned; the other managers are shared instances.
CLiveVideoOPCtrl::~CLiveVideoOPCtrl() { delete m_display; }

bool CLiveVideoOPCtrl::Initial(QWidget* parent, QColor colour, int cells, signed char option)
{
    m_display->Initial(parent, cells);
    m_display->SetRegionWndBKColor(colour);
    m_attachOption = option;
    return true;
}

void CLiveVideoOPCtrl::Quit()
{
    // The close is virtual, so a derived view ends its own work too. It needs the display's
    // cell-to-port data, so the display quits last.
    CloseAllStream();
    m_display->Quit();
}

void CLiveVideoOPCtrl::Notify(unsigned int code, unsigned long long word2)
{
    MV_INTERACTION_DEF::event_notify_param event;
    event.words[0] = code;
    event.words[2] = word2;
    NotifyObserver(event);
}

int CLiveVideoOPCtrl::PortOf(int cell) const
{
    const int port = static_cast<int>(m_display->GetItemData(cell));
    // An item value that casts to -1 is no port and gives 0, like an empty cell.
    return port > 0 ? port : 0;
}

unsigned int CLiveVideoOPCtrl::TaskOf(int cell) const
{
    const int port = PortOf(cell);
    return port ? m_players->GetItemData(port) : 0;
}

void CLiveVideoOPCtrl::SetCellCursor(int cell, Qt::CursorShape shape)
{
    if (QWidget* widget = m_display->GetPicture(cell))
        widget->setCursor(shape);
}

int CLiveVideoOPCtrl::SetDivideMode(int cells)
{
    const int old = m_display->GetRegionCellCount();
    m_display->SetRegionCellCount(cells);
    const int now = m_display->GetRegionCellCount();
    // Going from 4 to 9 cells adds records for cells 4 to 8. A smaller layout adds none and
    // removes none.
    for (int cell = old; cell < now; ++cell)
        Record(cell).mode = MODE_IN_LAYOUT;
    // Other cell sizes can call for another stream type, which ResetStream works out anew.
    for (auto& entry : m_cells)
        ResetStream(entry.first);
    return old;
}

bool CLiveVideoOPCtrl::OpenStream(unsigned int nodeID, int cell)
{
    if (cell < 0)
        return false;
    const int count = m_display->GetRegionCellCount();
    CAreaTreeNLRIterator it(nodeID);
    // The channels under the node fill the cells from the given one on. With three channels,
    // starting at cell 2 of 4, two go to cells 2 and 3 and the third is left out. A channel that
    // fails to open still uses up its cell, and the result stays true.
    while (cell < count && it.HasNext()) {
        CLocalNode* node = it.GetNext();
        if (!node || !node->IsChannel())
            continue;
        const unsigned int channel = node->GetNodeID();
        QRect rect;
        m_display->GetRegionCellRect(cell, rect);
        const VEYRA_DEFINE::OSSIC_STREAM_TYPE type = CNodeStreamHelper(channel).GetSteamType(rect.width(), rect.height());
        const bool ok = OpenCHStream(channel, type, cell);
        if (m_hook)
            m_hook->AddLogLiveChannelStart(channel, ok ? 1 : 0);
        ++cell;
    }
    return true;
}

bool CLiveVideoOPCtrl::OpenCHStream(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type, int cell)
{
    if (cell < 0 || cell >= m_display->GetRegionCellCount())
        return false;
    {
        // Checked before the close, so an ID that is no channel leaves the running picture alone.
        COneNodeIterator it(nodeID);
        if (!ChannelNode(it))
            return false;
    }
    // The base's close: a dwell running in the cell goes on.
    CLiveVideoOPCtrl::CloseStream(cell);
    _Preview_Image_info_& record = Record(cell);
    record.nodeID = nodeID;
    record.opened = 1;
    record.streamType = type;
    if (ExecuteOpenCHStreamOP(nodeID, type, cell))
        return true;
    // nodeID and streamType stay as they were set, so code that needs a running stream has to test
    // opened and not just the node ID.
    Record(cell).opened = 0;
    return false;
}

bool CLiveVideoOPCtrl::ExecuteOpenCHStreamOP(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type, int cell)
{
    if (cell < 0)
        return false;
    unsigned int deviceType = 0;
    {
        COneNodeIterator it(nodeID);
        CLocalNode* node = ChannelNode(it);
        if (!node) {
            CSysHelper::SetLastError(ERROR_NO_OBJECT);
            return false;
        }
        COneNodeIterator dev(node->GetDevID());
        if (CLocalNode* device = dev.GetNode())
            deviceType = device->GetNodeType();
    }
    // Tested before a task or port is made, so a refusal leaves nothing to undo.
    if (!UserRight::Check(nodeID, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE)) {
        Notify(EVENT_NO_LIVE_RIGHT, nodeID);
        CSysHelper::SetLastError(ERROR_NO_LIVE_RIGHT);
        return false;
    }
    if (type == VEYRA_DEFINE::OSSIC_STREAM_NONE) {
        // No stream is known of the channel: its device has not reported its streams (it has
        // not been reached yet) or reports none.
        const unsigned int error = BRASKO_GetConnectState(nodeID) != 0 ? ERROR_NOT_SUPPORTED : ERROR_NOT_ONLINE;
        CSysHelper::SetLastError(error);
        AlertMessageBox::message(LANGUAGE_SRC_GetResourceString("IDCS_OPEN_VIDEO_FAIL")
                                 + CErrorCodeString::GetErrorCodeString(error));
        return false;
    }
    const unsigned int task = m_streams->CreateRealStream(nodeID, type, this, 0);
    if (!task) {
        CSysHelper::SetLastError(ERROR_NO_OBJECT);
        return false;
    }
    int port = 0;
    if (!m_players->CreatePlayPort(static_cast<int>(deviceType), 1, port, -1) || port <= 0) {
        // No player for this device type: no task may run without a receiver.
        m_streams->DestroyStream(task);
        CSysHelper::SetLastError(ERROR_NO_OBJECT);
        return false;
    }
    // Both links are stored and the player is attached and playing before the task runs, so the
    // first data has a receiver and TaskOf already works for the cell.
    m_players->SetItemData(port, task);
    m_display->SetItemData(cell, static_cast<unsigned int>(port));
    m_players->Attach(port, reinterpret_cast<void*>(m_display->GetWnd(cell)), task, m_attachOption);
    m_players->Play(port);
    return m_streams->ExecuteTask(task);
}

void CLiveVideoOPCtrl::CloseStream(int cell)
{
    auto it = m_cells.find(cell);
    if (it == m_cells.end()) {
        CSysHelper::SetLastError(ERROR_NO_OBJECT);
        return;
    }
    // The audio task is found through the port, which ExecuteCloseCHStreamOP destroys, so the
    // sound goes first.
    CloseAudio(cell);
    it->second.nodeID = 0;
    it->second.streamType = 0;
    it->second.opened = 0;
    ExecuteCloseCHStreamOP(cell);
}

bool CLiveVideoOPCtrl::ExecuteCloseCHStreamOP(int cell)
{
    if (cell < 0)
        return false;
    const int port = PortOf(cell);
    if (!port)
        return true;
    m_players->Stop(port);
    // The player stops and lets go of the task before the task is destroyed. The cell's item is
    // then zeroed so that PortOf does not return a destroyed port.
    const unsigned int task = m_players->Detach(port);
    m_streams->DestroyStream(task);
    m_players->DestoryPort(port, false);
    m_display->SetItemData(cell, 0);
    if (CPictureDisplayStatic* widget = m_display->GetPicture(cell)) {
        widget->CleanKeepingWindow();
        widget->setCursor(Qt::ArrowCursor);
    }
    return true;
}

void CLiveVideoOPCtrl::CloseStream(unsigned int nodeID, std::list<int>& cells)
{
    // The hits are gathered first, as closing changes the records being tested. The closed cells
    // are appended to the caller's list, which is not cleared.
    std::list<int> hit;
    for (auto& entry : m_cells)
        if (entry.second.opened == 1 && entry.second.nodeID == nodeID)
            hit.push_back(entry.first);
    for (int cell : hit) {
        _Preview_Image_info_& record = Record(cell);
        record.opened = 0;
        record.nodeID = 0;
        CloseStream(cell);
        cells.push_back(cell);
    }
}

void CLiveVideoOPCtrl::CloseAllStream()
{
    std::list<int> all;
    for (auto& entry : m_cells)
        all.push_back(entry.first);
    for (int cell : all)
        CloseStream(cell);
}

void CLiveVideoOPCtrl::SwapFrame(int, int) {}

int CLiveVideoOPCtrl::GetAttachedCount()
{
    int n = 0;
    for (auto& entry : m_cells)
        n += entry.second.opened == 1 ? 1 : 0;
    return n;
}

// Changes the stream under a cell without CloseStream, so nodeID survives and a derived view does
// not end a dwell or a recording. Callers have to note the sound beforehand, as it is closed here.
bool CLiveVideoOPCtrl::ReplaceStream(int cell, unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type)
{
    SetCellCursor(cell, Qt::ArrowCursor);
    CloseAudio(cell);
    ExecuteCloseCHStreamOP(cell);
    Record(cell).streamType = type;
    if (ExecuteOpenCHStreamOP(nodeID, type, cell))
        return true;
    // A cell whose new stream did not start shows nothing: it is no longer attached.
    Record(cell).opened = 0;
    return false;
}

bool CLiveVideoOPCtrl::ResetStream(int cell)
{
    if (m_cells.find(cell) == m_cells.end())
        return false;
    const unsigned int task = TaskOf(cell);
    VEYRA_DEFINE::OSSIC_STREAM_TYPE current = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    unsigned int nodeID = 0;
    if (!task || !m_streams->GetTaskStreamType(task, current) || !m_streams->GetTaskNodeID(task, nodeID))
        return false;
    QWidget* widget = m_display->GetPicture(cell);
    // The type is chosen for the picture's present size; a cell without a picture widget is
    // measured as 0 by 0.
    const VEYRA_DEFINE::OSSIC_STREAM_TYPE type =
        CNodeStreamHelper(nodeID).GetSteamType(widget ? widget->width() : 0, widget ? widget->height() : 0);
    if (type == current)
        return true;
    const int port = PortOf(cell);
    // ReplaceStream closes the sound, after which nothing would tell that this cell had it.
    if (m_players->GetAudioStreamID(port) != 0)
        RememberAudio(cell);
    return ReplaceStream(cell, nodeID, type);
}

bool CLiveVideoOPCtrl::ResetAllStream()
{
    std::list<int> all;
    for (auto& entry : m_cells)
        all.push_back(entry.first);
    for (int cell : all)
        ResetStream(cell);
    return true;
}

bool CLiveVideoOPCtrl::ReopenCHStream(int cell, VEYRA_DEFINE::OSSIC_STREAM_TYPE type)
{
    auto it = m_cells.find(cell);
    if (it == m_cells.end() || it->second.opened != 1 || it->second.nodeID == 0)
        return false;
    SaveAudioFlag(0, cell);
    return ReplaceStream(cell, it->second.nodeID, type);
}

// Answers a failed open. If the device is busy and there is another stream type to go to, the cell
// is reopened with that and false is returned; true means that nothing was tried again.
bool CLiveVideoOPCtrl::ReopenOnOpenFailure(int cell, VEYRA_DEFINE::OSSIC_STREAM_TYPE type, unsigned int error)
{
    const VEYRA_DEFINE::OSSIC_STREAM_TYPE next =
        error == ERROR_DEVICE_BUSY ? CNodeStreamHelper::GetNextStreamType(type) : type;
    if (next == type)
        return true;
    ReopenCHStream(cell, next);
    return false;
}

bool CLiveVideoOPCtrl::OpenAudio(int cell)
{
    auto it = m_cells.find(cell);
    if (it == m_cells.end() || it->second.opened != 1)
        return false;
    const int port = PortOf(cell);
    const unsigned int task = TaskOf(cell);
    // Sound needs a picture task that has opened, and a port that is already the current audio
    // port is refused, not restarted.
    if (!port || !task || !m_streams->IsSuccessOpend(task) || m_players->GetCurAudioPort() == port)
        return false;
    const unsigned int audio = m_streams->CreateRealStream(it->second.nodeID, VEYRA_DEFINE::OSSIC_STREAM_AUDIO, this, 0);
    if (!audio)
        return false;
    m_streams->ExecuteTask(audio);
    m_audio->OpenSound(audio);
    m_players->PlayAudio(port, audio);
    if (m_audioCell == cell)
        m_audioCell = -1;
    return true;
}

void CLiveVideoOPCtrl::CloseAudio(int cell)
{
    if (cell < 0)
        return;
    const int port = PortOf(cell);
    if (!port)
        return;
    const unsigned int audio = m_players->GetAudioStreamID(port);
    if (!audio)
        return;
    // The player and the sound device stop using the task before it is destroyed.
    m_players->StopAudio(port);
    m_audio->CloseSound(audio);
    m_streams->DestroyStream(audio);
}

// Notes a sounding cell for RestoreAudioByFlag: with all set, the first one found, otherwise the
// given cell if it sounds. A silent cell leaves an earlier note in place.
bool CLiveVideoOPCtrl::SaveAudioFlag(signed char all, int cell)
{
    if (all) {
        for (auto& entry : m_cells) {
            const int port = PortOf(entry.first);
            if (port && m_players->GetAudioStreamID(port) != 0) {
                RememberAudio(entry.first);
                break;
            }
        }
    } else {
        const int port = cell >= 0 ? PortOf(cell) : 0;
        if (port && m_players->GetAudioStreamID(port) != 0)
            RememberAudio(cell);
    }
    return true;
}

void CLiveVideoOPCtrl::RememberAudio(int cell)
{
    auto it = m_cells.find(cell);
    m_audioCell = cell;
    m_audioNode = it != m_cells.end() ? it->second.nodeID : 0;
}

bool CLiveVideoOPCtrl::RestoreAudioByFlag()
{
    if (m_audioCell != -1) {
        // The sound belongs to the channel it was heard on, not to another one put into the cell since.
        auto it = m_cells.find(m_audioCell);
        if (it != m_cells.end() && it->second.nodeID == m_audioNode)
            OpenAudio(m_audioCell);
        // The note is used up even if OpenAudio refuses, so this has to be called once the
        // picture's task has opened.
        m_audioCell = -1;
    }
    return true;
}

// Unlike ReopenCHStream this goes through the virtual CloseStream, so in a derived view a dwell or
// a recording in the cell ends as well. The channel comes from the running task, not from the
// record.
void CLiveVideoOPCtrl::ChangeCHStream(int cell, VEYRA_DEFINE::OSSIC_STREAM_TYPE type)
{
    if (m_cells.find(cell) == m_cells.end())
        return;
    const unsigned int task = TaskOf(cell);
    VEYRA_DEFINE::OSSIC_STREAM_TYPE current = VEYRA_DEFINE::OSSIC_STREAM_NONE;
    unsigned int nodeID = 0;
    if (!task || !m_streams->GetTaskStreamType(task, current) || !m_streams->GetTaskNodeID(task, nodeID) ||
        current == type)
        return;
    // Task, channel and sound are read first because CloseStream takes down the port they are
    // found through.
    SaveAudioFlag(0, cell);
    CloseStream(cell);
    OpenCHStream(nodeID, type, cell);
}

// ---------------------------------------------------------------- player pass-throughs

bool CLiveVideoOPCtrl::ZoomIn(int cell, int factor)
{
    const int port = PortOf(cell);
    if (!port || !m_players->ZoomIn(port, factor))
        return false;
    // The hand stands for a zoomed picture, so it appears only after the zoom worked. ZoomReset
    // and closing the stream put the arrow back.
    SetCellCursor(cell, Qt::OpenHandCursor);
    return true;
}

bool CLiveVideoOPCtrl::ZoomReset(int cell)
{
    const int port = PortOf(cell);
    if (!port || !m_players->ZoomReset(port))
        return false;
    SetCellCursor(cell, Qt::ArrowCursor);
    return true;
}

bool CLiveVideoOPCtrl::ZoomMove(int cell, int dx, int dy)
{
    const int port = PortOf(cell);
    return port && m_players->ZoomMove(port, dx, dy);
}

bool CLiveVideoOPCtrl::RefreshPlay(int cell)
{
    const int port = PortOf(cell);
    return port && m_players->RefreshPlay(port);
}

bool CLiveVideoOPCtrl::SetStateText(int cell, const QString& text)
{
    const int port = PortOf(cell);
    return port && m_players->SetStateText(port, text);
}

bool CLiveVideoOPCtrl::SetStateImage(int cell, int image, signed char flag)
{
    const int port = PortOf(cell);
    return port && m_players->SetStateImage(port, image, flag);
}

bool CLiveVideoOPCtrl::ClearAllStateImage(int cell)
{
    const int port = PortOf(cell);
    if (!port)
        return false;
    m_players->ClearAllStateImage(port);
    return true;
}

bool CLiveVideoOPCtrl::ConvertToBMPFile(int cell, const unsigned char* data, int length, tagBITMAPINFOHEADER header,
                                        QString path)
{
    const int port = PortOf(cell);
    return port && m_players->ConvertToBMPFile(port, data, length, header, path);
}

unsigned int CLiveVideoOPCtrl::AddObserver(int cell, CSyncObserver<CDecodeFrameData*>* observer)
{
    if (cell < 0)
        return 0;
    const int port = PortOf(cell);
    if (!port || !m_players->AddObserver(port, observer))
        return 0;
    // The result is the task playing on the port, with 0 also meaning that the observer was not
    // added.
    return m_players->GetItemData(port);
}

void CLiveVideoOPCtrl::DeleteObserver(int cell, CSyncObserver<CDecodeFrameData*>* observer)
{
    if (cell < 0)
        return;
    // An observer has to be removed while the cell still has the port it was added on; on a closed
    // cell this does nothing.
    if (const int port = PortOf(cell))
        m_players->DeleteObserver(port, observer);
}
