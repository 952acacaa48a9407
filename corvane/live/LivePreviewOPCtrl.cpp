/*
 * Layers channel-group dwells and manual recording over the cell streams of the base class, keyed
 * by the same cell numbers. Closing a cell first ends what runs on top of it and then hands over
 * to the base, which clears the record. Closing the whole view empties the dwell table before the
 * cells are closed one by one. The dwell records are owned through raw pointers in the live and
 * the saved table, so a record may stand in only one of them.
 */
#include "corvane/live/LivePreviewOPCtrl.h"

#include <QWidget>

#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/StreamLocalStorageManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "layer3_abstract/HelperBase.h"
#include "platform/zorvan/zorvan.h"

CLivePreviewOPCtrl::CLivePreviewOPCtrl(unsigned int viewID, CHelperBase* logHook)
    : CViewOPCtrlBase(viewID), CLiveVideoOPCtrl(logHook), m_Storage(CStreamLocalStorageManager::Instance())
{
    ResetScheme(m_Scheme);
    ResetScheme(m_SavedScheme);
}

CLivePreviewOPCtrl::~CLivePreviewOPCtrl()
{
    FreeDwells(m_GroupDwells);
    FreeDwells(m_SavedGroupDwells);
}

void CLivePreviewOPCtrl::FreeDwells(GroupDwells& dwells)
{
    for (auto& entry : dwells)
        delete entry.second;
    dwells.clear();
}

bool CLivePreviewOPCtrl::Initial(CViewElement* element)
{
    QWidget* frame = element && element->m_pUIManager
                         ? element->m_pUIManager->GetViewWndElement(ELEMENT_DISPLAY_FRAME)
                         : nullptr;
    CLiveVideoOPCtrl::Initial(frame, QColor(20, 25, 30, 255), MAX_CELLS, 0);
    return true;
}

void CLivePreviewOPCtrl::Quit() { CLiveVideoOPCtrl::Quit(); }

// A dwelling cell is logged with its whole channel list, another open cell with its one channel.
void CLivePreviewOPCtrl::CloseStream(int cell)
{
    auto dwell = m_GroupDwells.find(cell);
    auto record = m_cells.find(cell);
    if (dwell != m_GroupDwells.end()) {
        if (m_hook)
            m_hook->AddLogLiveDwellChannelClose(dwell->second->channels, 1);
        delete dwell->second;
        m_GroupDwells.erase(dwell);
        // The dwell has left the table before observers hear of it, so one that asks for the
        // dwelling cells gets the new state.
        Notify(EVENT_GROUP_DWELL_ENDED, static_cast<unsigned int>(cell));
    } else if (record != m_cells.end() && record->second.opened == 1 && m_hook) {
        m_hook->AddLogLiveChannelClose(record->second.nodeID, 1);
    }
    // This has to run before the base's close, which sets opened to 0 and would hide the handle
    // from this test.
    if (record != m_cells.end() && record->second.opened == 1 && record->second.recordHandle != 0) {
        m_Storage->CloseManualRecord(record->second.recordHandle);
        record->second.recordHandle = 0;
    }
    CLiveVideoOPCtrl::CloseStream(cell);
}

void CLivePreviewOPCtrl::CloseAllStream()
{
    CloseSolutionDWell();
    GroupDwells ended;
    // With the table emptied first, the cell closes that follow find no dwell and send no second
    // end event.
    ended.swap(m_GroupDwells);
    for (auto& entry : ended) {
        delete entry.second;
        Notify(EVENT_GROUP_DWELL_ENDED, static_cast<unsigned int>(entry.first));
    }
    CLiveVideoOPCtrl::CloseAllStream();
}

void CLivePreviewOPCtrl::CloseStream(unsigned int nodeID, std::list<int>& cells)
{
    CLiveVideoOPCtrl::CloseStream(nodeID, cells);
    if (!m_Suspended)
        return;
    // A hidden view has its channels in the stash, where the base does not look.
    for (auto& entry : m_SavedCells)
        if (entry.second.nodeID == nodeID)
            entry.second = _Preview_Image_info_();
}

void CLivePreviewOPCtrl::SwapFrame(int from, int to)
{
    if (m_Scheme.active || from == to)
        return;
    auto source = m_cells.find(from);
    if (source == m_cells.end() || source->second.opened != 1)
        return;
    m_display->SwapFrame(from, to);
    auto a = m_GroupDwells.find(from);
    auto b = m_GroupDwells.find(to);
    _CHGroup_DWell_Image_Info* fromDwell = a == m_GroupDwells.end() ? nullptr : a->second;
    _CHGroup_DWell_Image_Info* toDwell = b == m_GroupDwells.end() ? nullptr : b->second;
    // Both entries go before either is put back. A dwell in cell 2 swapped with plain cell 5 ends
    // up under 5 and leaves no entry under 2.
    m_GroupDwells.erase(from);
    m_GroupDwells.erase(to);
    if (fromDwell)
        m_GroupDwells[to] = fromDwell;
    if (toDwell)
        m_GroupDwells[from] = toDwell;
    std::swap(Record(from), Record(to));
}

bool CLivePreviewOPCtrl::StartManualRecord(int cell)
{
    auto it = m_cells.find(cell);
    if (it == m_cells.end() || it->second.opened != 1 || it->second.nodeID == 0)
        return false;
    it->second.recordHandle = m_Storage->OpenManualRecord(it->second.nodeID);
    return true;
}

void CLivePreviewOPCtrl::StopManualRecord(int cell)
{
    auto it = m_cells.find(cell);
    if (it == m_cells.end() || it->second.opened != 1 || it->second.recordHandle == 0)
        return;
    m_Storage->CloseManualRecord(it->second.recordHandle);
    it->second.recordHandle = 0;
}

int CLivePreviewOPCtrl::GetAttachedCount()
{
    int n = 0;
    // A dwelling cell counts even while its picture is closed, and one that is both open and
    // dwelling counts once.
    for (auto& entry : m_cells)
        if (entry.second.opened == 1 || m_GroupDwells.count(entry.first))
            ++n;
    return n;
}
