/*
 * Walks the cells of a live view over copies of their records, so cells may be opened or closed
 * during the walk. Only the record fields are frozen: ports and tasks are asked for afresh at each
 * query, so a cell closed meanwhile still has its old channel but no port. GetNext moves to a
 * cell, and the queries then answer for that cell and ignore the number passed to them.
 */
#include "corvane/live/LiveVideoOPCtrl.h"

#include <algorithm>

#include "corvane/display/PlayerManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"

typedef CLiveVideoOPCtrl::CLiveVideoIterator Iterator;

Iterator::CLiveVideoIterator(CLiveVideoOPCtrl* ctrl) : m_ctrl(ctrl)
{
    if (ctrl)
        m_copy.assign(ctrl->Cells().begin(), ctrl->Cells().end());
    // Set after the copy is filled, as filling could invalidate them. m_cur at the end means that
    // no cell is current.
    m_cur = m_copy.end();
    m_next = m_copy.begin();
}

Iterator::CLiveVideoIterator(CLiveVideoOPCtrl* ctrl, int cell) : m_ctrl(ctrl)
{
    if (ctrl) {
        auto it = ctrl->Cells().find(cell);
        if (it != ctrl->Cells().end())
            m_copy.push_back(*it);
    }
    m_cur = m_copy.end();
    m_next = m_copy.begin();
}

bool Iterator::HasNext() const { return m_next != m_copy.end(); }

unsigned int Iterator::GetNext()
{
    // Past the last cell m_cur stays where it is, so the queries go on answering for that cell.
    // The result is the same number each time and tells nothing about the cell.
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

bool Iterator::IsAttached(unsigned int) const
{
    const _Preview_Image_info_* record = Current();
    // A dwelling cell is attached even while its picture is closed. The list is the one noted when
    // the walk was made.
    return record && (record->opened == 1 ||
                      std::find(m_dwellCells.begin(), m_dwellCells.end(), GetIndex()) != m_dwellCells.end());
}

bool Iterator::IsHasImage(unsigned int) const
{
    unsigned int task = 0;
    // A task alone is not a picture: its stream must also have opened.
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

bool Iterator::GetChannelID(unsigned int, unsigned int& id) const
{
    const _Preview_Image_info_* record = Current();
    // A record can keep its node ID after a failed open, so opened is tested too.
    id = record && record->opened == 1 ? record->nodeID : 0;
    return id != 0;
}

bool Iterator::IsZoomIn(unsigned int) const
{
    const int port = Port();
    return port && CPlayerManager::Instance()->IsZoomIn(port);
}

bool Iterator::IsStartManualRec(unsigned int) const
{
    const _Preview_Image_info_* record = Current();
    return record && record->recordHandle != 0 && record->opened == 1;
}
