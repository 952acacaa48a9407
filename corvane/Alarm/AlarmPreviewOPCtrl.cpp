/*
 * Chooses the window in which an alarm's camera opens and leaves the streaming to the live-video
 * base. Initial creates a record for each of the 25 windows, LoadInfo applies the stored layout,
 * and OpenStream then searches the records that fall inside that layout. Initial has to run first,
 * because a window without a record would never be found free.
 */
#include "corvane/Alarm/AlarmPreviewOPCtrl.h"

#include <QWidget>

#include "corvane/Alarm/AlarmPreviewSettings.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "layer3_abstract/SysHelper.h"

CAlarmPreviewOPCtrl::CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* logHook)
    : CViewOPCtrlBase(viewID), CLiveVideoOPCtrl(logHook)
{
}

CAlarmPreviewOPCtrl::~CAlarmPreviewOPCtrl() = default;

bool CAlarmPreviewOPCtrl::Initial(CViewElement* element)
{
    // A missing element or UI manager gives a null area, which is passed on; the result is true
    // either way.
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
        // Stopping here relies on the records being in ascending window order; those past the
        // layout's cell count are not considered.
        if (entry.first < 0 || entry.first >= cells)
            break;
        if (entry.second.opened == 0) {
            window = entry.first;
            break;
        }
    }
    if (window < 0) {
        // Reached only when every visible window is busy. With 4 cells the index runs from -1 to
        // 0, 1, 2, 3 and back to 0; after a change to a smaller layout, an index of 8 becomes 9
        // and also wraps to 0.
        if (++m_roundRobin >= cells)
            m_roundRobin = 0;
        window = m_roundRobin;
    }
    if (m_display->IsRegionCellMaxMode())
        m_display->SetRegionCellMax(m_display->GetRegionCellMaxIndex());
    if (!CLiveVideoOPCtrl::OpenStream(nodeID, window)) {
        // The turn is not taken back on a refusal, so with all windows still busy the next call
        // tries the following one.
        CSysHelper::SetLastError(ERROR_OPEN_REFUSED);
        return -1;
    }
    return window;
}

// ---------------------------------------------------------------- iterator

typedef CAlarmPreviewOPCtrl::CAlarmPreviewIterator Iterator;

Iterator::CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl) : CLiveVideoIterator(ctrl) {}

Iterator::CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl, int window) : CLiveVideoIterator(ctrl, window) {}
